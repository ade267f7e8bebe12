/*
 * Answers a page's questions about its own window and runs window drags. The handler first reads
 * the calling window's native rectangle and rejects the call when there is none. For a drag, start
 * records where the pointer and the window were and schedules the first step; each step moves the
 * window and schedules the next until the button is up. The handler and the waiting timer tasks
 * share ownership of the Drags object, so it outlives the installing call.
 */
#include "overlay/page_window_ops.hpp"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "core/json/json.hpp"
#include "overlay/monitor_geometry.hpp"
#include "overlay/overlay_windows.hpp"
#include "overlay/own_window.hpp"

namespace orivane::overlay {
namespace {

namespace json = boost::json;

// A pointer step at most this often while a drag runs.
constexpr std::chrono::milliseconds drag_step{16};

std::optional<platform::Rect> outer_rect(const state::Desktop& desktop, std::string_view label) {
  const auto native = native_window(desktop.state, label);
  if (!native) return std::nullopt;
  const auto info = desktop.platform.windows.info(*native);
  if (!info) return std::nullopt;
  return info->rect;
}

// All in screen pixels. Each step adds the pointer's whole travel to window_start, so skipped
// steps cause no drift; last is the position most recently asked for.
struct Drag {
  platform::Point pointer_start;
  platform::Point window_start;
  platform::Point last;
};

// m_mutex guards m_drags between start and the timer's steps, and is released before a window is
// moved or a page is told. An entry in the map means that the label's next step is waiting,
// running or about to be scheduled.
class Drags : public std::enable_shared_from_this<Drags> {
 public:
  explicit Drags(const state::Desktop& desktop) : m_desktop(desktop) {}

  bool start(const std::string& label) {
    auto& windows = m_desktop.platform.windows;
    const auto rect = outer_rect(m_desktop, label);
    const auto pointer = windows.cursor_position();
    if (!rect || !pointer) return false;
    const platform::Point corner{rect->left, rect->top};
    {
      std::lock_guard lock(m_mutex);
      // Read before the entry is written. A second start during a drag only resets the starting
      // points, which the steps already under way pick up, so the label does not get two chains of
      // steps.
      const bool running = m_drags.contains(label);
      m_drags[label] = {*pointer, corner, corner};
      if (running) return true;
    }
    schedule(label);
    return true;
  }

 private:
  void schedule(const std::string& label) {
    m_desktop.state.timers.schedule_after(drag_step, [self = shared_from_this(), label] { self->step(label); });
  }

  // Follows the pointer until the left button is up.
  void step(const std::string& label) {
    auto& windows = m_desktop.platform.windows;
    const auto pointer = windows.cursor_position();
    std::optional<platform::Point> to;
    {
      std::lock_guard lock(m_mutex);
      auto found = m_drags.find(label);
      if (found == m_drags.end()) return;
      // Losing the pointer position ends the drag just as releasing the button does; with no
      // further schedule the chain stops.
      if (!pointer || !windows.is_button_down(platform::MouseButton::left)) {
        m_drags.erase(found);
        return;
      }
      auto& drag = found->second;
      // With the window started at 100, 50 and the pointer at 400, 300, a pointer now at 430, 310
      // gives 130, 60.
      const platform::Point next{drag.window_start.x + (pointer->x - drag.pointer_start.x),
                                 drag.window_start.y + (pointer->y - drag.pointer_start.y)};
      if (next.x != drag.last.x || next.y != drag.last.y) to = drag.last = next;
    }
    if (to) {
      const auto monitors = m_desktop.state.monitors.copy();
      // holder points into the local copy of the list. The scale is that of the monitor under the
      // window's new top-left corner, or 1 when no monitor holds it.
      const auto* holder = monitor_holding(monitors, to->x, to->y);
      if (move_window_to(m_desktop, label, *to, usable_scale(holder ? holder->scale : 1))) {
        m_desktop.app.emit_to(label, "moved", core::json::write_value(WindowMoved{to->x, to->y}));
      }
    }
    schedule(label);
  }

  state::Desktop m_desktop;
  std::mutex m_mutex;
  std::map<std::string, Drag> m_drags;
};

json::value monitor_under(const state::Desktop& desktop, const platform::Rect& rect) {
  const auto monitors = desktop.state.monitors.copy();
  const auto* holder =
      monitor_holding(monitors, (std::int64_t{rect.left} + rect.right) / 2, (std::int64_t{rect.top} + rect.bottom) / 2);
  // The page gets a JSON null, not a rejection, when the window's centre lies on no monitor.
  if (!holder) return nullptr;
  return core::json::write_value(*holder);
}

}  // namespace

void install_page_window_operations(const state::Desktop& desktop) {
  auto drags = std::make_shared<Drags>(desktop);
  desktop.app.set_window_operation_handler([desktop, drags](webshell::Application&, webshell::Invocation& call) {
    const auto& op = call.command;
    // Returning false reports the operation as not handled here. The three named ones return true
    // even after a reject, since the call has then been answered.
    if (op != "window:outer-rect" && op != "window:current-monitor" && op != "window:start-drag") return false;
    const auto rect = outer_rect(desktop, call.window_label);
    if (!rect) {
      call.resolver.reject("窗口不存在");
      return true;
    }
    if (op == "window:outer-rect") {
      call.resolver.resolve(
          json::object{{"x", rect->left}, {"y", rect->top}, {"w", rect->width()}, {"h", rect->height()}});
    } else if (op == "window:current-monitor") {
      call.resolver.resolve(monitor_under(desktop, *rect));
    } else if (drags->start(call.window_label)) {
      call.resolver.resolve(nullptr);
    } else {
      call.resolver.reject("无法拖动窗口");
    }
    return true;
  });
}

const core::json::Record<WindowMoved>& json_record(std::type_identity<WindowMoved>) {
  // Built once, on first use; x and y are the keys the page finds in the "moved" payload.
  static const core::json::Record<WindowMoved> record{"WindowMoved", {{"x", &WindowMoved::x}, {"y", &WindowMoved::y}}};
  return record;
}

}  // namespace orivane::overlay
