#include "overlay/collection.hpp"

#include <future>
#include <utility>

#include "overlay/desktop_host.hpp"
#include "overlay/monitor_geometry.hpp"
#include "overlay/overlay_windows.hpp"
#include "overlay/own_window.hpp"
#include "overlay/own_window_handles.hpp"
#include "overlay/popup_lifetime.hpp"
#include "overlay/popup_page.hpp"
#include "platform/page_host_window.hpp"

namespace orivane::overlay {
namespace {

using platform::WindowHandle;

constexpr std::string_view collection_label = "collection";
constexpr std::uint32_t smallest_side = 100;

void store_payload(state::AppState& state, std::optional<boost::json::value> payload) {
  state.collection_payload.with([&](auto& stored) { stored = std::move(payload); });
}

std::optional<boost::json::value> take_payload(state::AppState& state) {
  return state.collection_payload.with([](auto& stored) { return std::exchange(stored, std::nullopt); });
}

platform::Rect physical_rect(const CollectionRequest& request) {
  return {request.x, request.y, clamp_to_screen(std::int64_t{request.x} + request.w),
          clamp_to_screen(std::int64_t{request.y} + request.h)};
}

// The page window is built on the main loop, after any close queued before it; the caller (a blocking-pool
// task) waits for the outcome. A window that is there already is kept.
core::Result<void> build_page_window(const state::Desktop& desktop, const CollectionRequest& request, double scale) {
  auto& pages = desktop.app.windows();
  std::promise<core::Result<void>> built;
  auto outcome = built.get_future();
  pages.create(transparent_popup_page(desktop.app, std::string(collection_label), "Orivane Collection", true)
                   .position({request.x / scale, request.y / scale})
                   .inner_size({request.w / scale, request.h / scale}),
               [&built, &pages](core::Result<void> done) {
                 built.set_value(done || !pages.get(collection_label) ? std::move(done) : core::ok());
               });
  return outcome.get();
}

core::Result<void> build_window(const state::Desktop& desktop, const CollectionRequest& request, double scale) {
  const auto native =
      ensure_native_window(desktop, collection_label,
                           platform::page_host_window("Orivane", "Orivane Collection", physical_rect(request),
                                                      platform::window_ex_style::topmost));
  if (!native) return native.error();
  return build_page_window(desktop, request, scale);
}

void focus_window(const state::Desktop& desktop, std::optional<WindowHandle> native) {
  // The system may refuse the foreground to a process that does not own it; the shell's focus still follows.
  if (native) (void)desktop.platform.windows.set_foreground(*native);
  desktop.app.windows().apply(std::string(collection_label), webshell::WindowOp::focus);
}

// Shows the window as asked: a visible one is only focused when asked; a hidden one shown without focus is
// never activated and leaves the foreground where it was.
core::Result<void> reveal(const state::Desktop& desktop, bool focus) {
  const auto native = native_window(desktop.state, collection_label);
  const bool visible = own_window_visible(desktop, collection_label);
  if (visible || focus) {
    if (!visible) {
      if (auto shown = show_own_window(desktop, collection_label, platform::Visibility::shown); !shown) return shown;
    }
    if (focus) focus_window(desktop, native);
    return core::ok();
  }
  auto& windows = desktop.platform.windows;
  if (native) (void)set_no_activate(windows, *native, true);
  auto shown = show_own_window(desktop, collection_label, platform::Visibility::shown);
  if (native) {
    if (shown) release_foreground_to_desktop(windows, *native);
    (void)set_no_activate(windows, *native, false);
  }
  return shown;
}

core::Result<void> place_and_show(const state::Desktop& desktop, const CollectionRequest& request, double scale) {
  if (auto moved = move_window_to(desktop, collection_label, {request.x, request.y}, scale); !moved) return moved;
  if (auto sized = set_window_size(desktop, collection_label, request.w, request.h, scale); !sized) return sized;
  if (const auto native = native_window(desktop.state, collection_label)) {
    auto& windows = desktop.platform.windows;
    (void)attach_to_desktop_host(windows, *native);
    (void)make_tool_window(windows, *native);
    (void)set_no_activate(windows, *native, false);
  }
  emit_collection_state(desktop.app, request.payload);
  if (auto revealed = reveal(desktop, request.focus); !revealed) return revealed;
  desktop.app.on_main_loop([desktop] {
    if (const auto native = native_window(desktop.state, collection_label))
      (void)make_tool_window(desktop.platform.windows, *native);
  });
  return core::ok();
}

}  // namespace

core::Result<void> show_collection(const state::Desktop& desktop, CollectionRequest request) {
  std::optional<scanner::MonitorInfo> monitor;
  desktop.state.monitors.with([&](const auto& monitors) {
    if (const auto* found = monitor_holding(monitors, request.x, request.y)) monitor = *found;
  });
  if (!monitor) return core::user_error("集合窗口所在显示器不可用");
  const auto fits = [](std::uint32_t side, std::int32_t limit) {
    return side >= smallest_side && std::int64_t{side} < std::int64_t{limit};
  };
  if (!fits(request.w, monitor->w) || !fits(request.h, monitor->h)) return core::user_error("集合窗口尺寸无效");
  const double scale = usable_scale(monitor->scale);

  store_payload(desktop.state, request.payload);
  {
    // A pending idle release either finished before this build or sees the payload and the new generation.
    std::lock_guard guard(desktop.state.window_layer.popup_lifetime_lock);
    if (auto built = build_window(desktop, request, scale); !built) {
      store_payload(desktop.state, std::nullopt);
      return built.error();
    }
    refresh_own_window_handles(desktop);
    wake_popup_window(desktop, collection_label);
  }
  if (auto shown = place_and_show(desktop, request, scale); !shown) {
    close_collection(desktop);
    return shown.error();
  }
  return core::ok();
}

void close_collection(const state::Desktop& desktop) {
  const auto payload = take_payload(desktop.state);
  if (desktop.app.windows().get(collection_label) || native_window(desktop.state, collection_label)) {
    if (const auto native = native_window(desktop.state, collection_label)) {
      release_foreground_to_desktop(desktop.platform.windows, *native);
    }
    (void)show_own_window(desktop, collection_label, platform::Visibility::hidden);
    schedule_popup_release(desktop, collection_label);
  }
  if (payload) emit_plain_event(desktop.app, "collection-closed");
}

void emit_collection_state(webshell::Application& app, const boost::json::value& payload) {
  app.emit_all("collection-state", payload);
}

void emit_plain_event(webshell::Application& app, std::string_view event) { app.emit_all(event, nullptr); }

void keyboard_focus(const state::Desktop& desktop, std::string_view window_label, bool on) {
  const auto native = native_window(desktop.state, window_label);
  if (!native) return;
  auto& windows = desktop.platform.windows;
  if (on) {
    (void)set_no_activate(windows, *native, false);
    (void)windows.set_foreground(*native);
    desktop.app.windows().apply(std::string(window_label), webshell::WindowOp::focus);
    return;
  }
  (void)set_no_activate(windows, *native, true);
  release_foreground_to_desktop(windows, *native);
}

}  // namespace orivane::overlay
