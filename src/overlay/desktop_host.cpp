#include "overlay/desktop_host.hpp"

namespace orivane::overlay {

std::optional<DesktopHost> find_desktop_def_view(platform::Windows& windows) {
  const auto progman = windows.find_top_level("Progman");
  if (!progman) return std::nullopt;
  if (const auto view = windows.find_child(*progman, "SHELLDLL_DefView")) return DesktopHost{*progman, *view};
  // Explorer may have moved the view under another top-level window (a WorkerW); any class qualifies.
  for (const auto window : windows.top_level_windows()) {
    if (const auto view = windows.find_child(window, "SHELLDLL_DefView")) return DesktopHost{window, *view};
  }
  return std::nullopt;
}

std::optional<platform::WindowHandle> attach_to_desktop_host(platform::Windows& windows,
                                                             platform::WindowHandle window) {
  const auto desktop = find_desktop_def_view(windows);
  if (!desktop) return std::nullopt;
  (void)windows.set_owner(window, desktop->host);
  if (const auto info = windows.info(window)) {
    const std::uint32_t ex_style =
        (info->ex_style & ~(platform::window_ex_style::app_window | platform::window_ex_style::tool_window)) |
        platform::window_ex_style::tool_window;
    (void)windows.set_ex_style(window, ex_style);
  }
  return desktop->host;
}

}  // namespace orivane::overlay
