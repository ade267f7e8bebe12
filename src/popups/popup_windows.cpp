/*
 * Builds pop-up windows on demand and shows them without taking the focus. A build creates the
 * native window first and then queues the page on the main loop, so a returned pop-up may not have
 * its page yet. Finding a built one takes no lock; building is serialized by one process-wide
 * mutex.
 */
#include "popups/popup_windows.hpp"

#include "core/log.hpp"
#include "overlay/overlay_windows.hpp"
#include "overlay/own_window.hpp"
#include "overlay/popup_lifetime.hpp"
#include "overlay/popup_page.hpp"
#include "platform/page_host_window.hpp"

namespace orivane::popups {
namespace {

namespace ex_style = platform::window_ex_style;

}  // namespace

// A function-local static is constructed once, at the first call, even when several threads arrive
// together.
std::mutex& popup_build_lock() {
  static std::mutex lock;
  return lock;
}

std::optional<PopupWindow> built_popup_window(const state::Desktop& desktop, std::string_view label) {
  const auto native = overlay::native_window(desktop.state, label);
  // A recorded handle counts only while the platform still gives information on it; otherwise the
  // label reads as not built and prepare_popup_window goes on to build.
  if (native && desktop.platform.windows.info(*native)) return PopupWindow{std::string(label), *native};
  return std::nullopt;
}

core::Result<PopupWindow> prepare_popup_window(const state::Desktop& desktop, std::string_view label,
                                               std::string_view title, double width, double height) {
  // Checked before locking, so a caller asking for a finished pop-up never waits behind another
  // label's build.
  if (auto built = built_popup_window(desktop, label)) return *built;
  std::lock_guard guard(popup_build_lock());
  if (auto built = built_popup_window(desktop, label)) return *built;  // built while this thread waited
  const auto native = overlay::ensure_native_window(
      desktop, label,
      platform::page_host_window("OrivanePopup", std::string(title),
                                 {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)},
                                 ex_style::tool_window | ex_style::no_activate));
  if (!native) return native.error();
  // The page is built on the main loop; window operations asked for later run after it, in order.
  desktop.app.windows().create(
      overlay::transparent_popup_page(desktop.app, std::string(label), std::string(title), true)
          .inner_size({width, height}),
      [label = std::string(label)](core::Result<void> built) {
        if (!built) core::write_log("popup: " + label + ": " + built.error().message);
      });
  // The results of these two calls are dropped: the native window exists by now, and the pop-up is
  // returned even if one fails.
  auto& windows = desktop.platform.windows;
  (void)set_tool_window_style(windows, *native);
  (void)windows.set_region(*native, platform::Region{});
  overlay::park_webview_later(desktop, label);
  return PopupWindow{std::string(label), *native};
}

core::Result<void> show_popup_window(const state::Desktop& desktop, const PopupWindow& window,
                                     std::optional<platform::WindowHandle> previous_foreground) {
  auto& windows = desktop.platform.windows;
  (void)overlay::set_no_activate(windows, window.native, true);
  // A failed show returns here, before the z-order or the foreground is touched.
  if (auto shown = overlay::show_own_window(desktop, window.label, platform::Visibility::shown); !shown) return shown;
  (void)windows.set_z_order(window.native, platform::ZPlace::topmost);
  // Checked after showing and raising, the steps that could have activated the window. Another
  // window in the foreground is left alone, and without a previous one nothing is given back.
  if (windows.foreground() == window.native && previous_foreground) (void)windows.set_foreground(*previous_foreground);
  // The context and the handle are captured by value because this runs after the function may have
  // returned.
  desktop.app.on_main_loop(
      [desktop, native = window.native] { (void)set_tool_window_style(desktop.platform.windows, native); });
  return core::ok();
}

core::Result<void> set_tool_window_style(platform::Windows& windows, platform::WindowHandle window) {
  const auto info = windows.info(window);
  if (!info) return info.error();
  // Starts from the current style so unrelated bits survive; app_window is cleared because it
  // would force a taskbar button.
  const std::uint32_t style = (info->ex_style & ~(ex_style::app_window | ex_style::tool_window)) |
                              ex_style::tool_window | ex_style::no_activate;
  return windows.set_ex_style(window, style);
}

}  // namespace orivane::popups
