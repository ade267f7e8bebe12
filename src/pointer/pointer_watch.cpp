#include "pointer/pointer_watch.hpp"

#include <chrono>
#include <memory>

#include "overlay/overlay_windows.hpp"
#include "pointer/pointer_probes.hpp"
#include "pointer/window_area.hpp"
#include "webshell/pointer/watch_steps.hpp"

namespace orivane::pointer {
namespace {

using namespace std::chrono_literals;

constexpr auto pointer_watch_period = 40ms;
constexpr auto outside_click_period = 30ms;

// Where the window takes the pointer, in screen pixels like the cursor: a native window's own rectangle and
// region, or the page record's logical rectangle scaled once; none once the window is gone.
std::optional<WindowArea> window_area(const state::Desktop& desktop, const std::string& label) {
  if (const auto native = overlay::native_window(desktop.state, label)) {
    const auto info = desktop.platform.windows.info(*native);
    if (!info) return std::nullopt;
    return WindowArea{info->rect, info->region};
  }
  const auto page = desktop.app.windows().get(label);
  if (!page) return std::nullopt;
  return WindowArea{page_rect_in_pixels(page->position, page->size, desktop.state.monitors.copy()), std::nullopt};
}

std::optional<webshell::PointerProbe> probe(const state::Desktop& desktop, const std::string& label) {
  const auto cursor = desktop.platform.windows.cursor_position();
  const auto area = window_area(desktop, label);
  if (!cursor || !area) return std::nullopt;
  return webshell::PointerProbe{area_holds(*area, *cursor), area->rect.contains(*cursor),
                                click_button_down(desktop.platform.windows)};
}

bool pointer_watch_current(state::AppState& state, const std::string& label, std::uint64_t generation) {
  return state.pointer_watches.with([&](const auto& watches) {
    const auto found = watches.find(label);
    return found != watches.end() && found->second == generation;
  });
}

void emit(const state::Desktop& desktop, const std::string& label, webshell::PointerWatchEvent event) {
  desktop.app.emit_to(label, event == webshell::PointerWatchEvent::outside_click ? "outside-click" : "pointer-left",
                      nullptr);
}

// One poll of the pointer watch; it schedules the next on the timer service while the watch is current.
void pointer_watch_step(const state::Desktop& desktop, const std::string& label, std::uint64_t generation,
                        const std::shared_ptr<webshell::PointerWatchState>& watch) {
  if (desktop.state.shutting_down || !pointer_watch_current(desktop.state, label, generation)) return;
  for (const auto event : webshell::pointer_watch_step(*watch, probe(desktop, label))) emit(desktop, label, event);
  desktop.state.timers.schedule_after(pointer_watch_period, [desktop, label, generation, watch] {
    pointer_watch_step(desktop, label, generation, watch);
  });
}

// One poll of the outside-click watch; it ends after its one event.
void outside_click_step(const state::Desktop& desktop, const std::string& label, std::uint64_t generation) {
  if (desktop.state.shutting_down || desktop.state.outside_click_generation != generation) return;
  if (webshell::outside_click_step(probe(desktop, label))) {
    emit(desktop, label, webshell::PointerWatchEvent::outside_click);
    return;
  }
  desktop.state.timers.schedule_after(outside_click_period,
                                      [desktop, label, generation] { outside_click_step(desktop, label, generation); });
}

}  // namespace

void start_pointer_watch(const state::Desktop& desktop, std::string label, std::uint64_t generation) {
  auto watch = std::make_shared<webshell::PointerWatchState>(any_mouse_button_down(desktop.platform.windows));
  desktop.state.timers.schedule_after(0ms, [desktop, label = std::move(label), generation, watch] {
    pointer_watch_step(desktop, label, generation, watch);
  });
}

void start_outside_click_watch(const state::Desktop& desktop, std::string label, std::uint64_t generation) {
  desktop.state.timers.schedule_after(
      0ms, [desktop, label = std::move(label), generation] { outside_click_step(desktop, label, generation); });
}

}  // namespace orivane::pointer
