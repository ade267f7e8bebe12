/*
 * Finds the window that holds Explorer's desktop view, first under Progman and then under the
 * other top-level windows, and ties one of our windows to it by owner and extended style.
 */
#include "state/desktop_host.hpp"

namespace orivane::state {

std::optional<DesktopHost> find_desktop_def_view(platform::Windows& windows) {
  const auto progman = windows.find_top_level("Progman");
  // Without a Progman window the other top-level windows are not searched.
  if (!progman) return std::nullopt;
  if (const auto view = windows.find_child(*progman, "SHELLDLL_DefView")) return DesktopHost{*progman, *view};
  // Explorer may have moved the view under another top-level window (a WorkerW); any class qualifies.
  for (const auto window : windows.top_level_windows()) {
    if (const auto view = windows.find_child(window, "SHELLDLL_DefView")) return DesktopHost{window, *view};
  }
  return std::nullopt;
}

core::Result<void> make_tool_window(platform::Windows& windows, platform::WindowHandle window) {
  const auto info = windows.info(window);
  if (!info) return info.error();
  // The new value is built from the current one, so the other style bits survive: 0x00040100
  // becomes 0x00000180.
  return windows.set_ex_style(
      window, (info->ex_style & ~platform::window_ex_style::app_window) | platform::window_ex_style::tool_window);
}

std::optional<platform::WindowHandle> attach_to_desktop_host(platform::Windows& windows,
                                                             platform::WindowHandle window) {
  const auto desktop = find_desktop_def_view(windows);
  if (!desktop) return std::nullopt;
  (void)windows.set_owner(window, desktop->host);
  (void)make_tool_window(windows, window);
  return desktop->host;
}

}  // namespace orivane::state
