#include "app/desktop_icons.hpp"

#include <chrono>
#include <optional>

namespace orivane::app {
namespace {

using namespace std::chrono_literals;

// Explorer's desktop view: under Progman, or under the WorkerW that took it over.
std::optional<platform::WindowHandle> desktop_view(platform::Windows& windows) {
  if (const auto progman = windows.find_top_level("Progman")) {
    if (const auto view = windows.find_child(*progman, "SHELLDLL_DefView")) return view;
  }
  for (const auto window : windows.top_level_windows()) {
    const auto info = windows.info(window);
    if (!info || info->class_name != "WorkerW") continue;
    if (const auto view = windows.find_child(window, "SHELLDLL_DefView")) return view;
  }
  return std::nullopt;
}

}  // namespace

DesktopIcons desktop_icons_state(platform::Windows& windows) {
  const auto view = desktop_view(windows);
  if (!view) return DesktopIcons::absent;
  const auto list = windows.find_child(*view, "SysListView32");
  if (!list) return DesktopIcons::absent;
  return windows.is_visible(*list) ? DesktopIcons::visible : DesktopIcons::hidden;
}

bool set_desktop_icons_visible(platform::Windows& windows, platform::Visibility wanted) {
  const DesktopIcons state = desktop_icons_state(windows);
  if (state == DesktopIcons::absent) return false;
  if ((state == DesktopIcons::visible) == (wanted == platform::Visibility::shown)) return true;
  const auto view = desktop_view(windows);
  if (!view) return false;
  // The toggle counts as done even when Explorer does not answer in time.
  (void)windows.send_command(*view, platform::desktop_icons_toggle_command, 2000ms);
  return true;
}

void restore_desktop_icons(const Desktop& desktop) {
  if (desktop.state.test_mode) return;
  const bool restored = desktop.state.main.with([&](MainState& main) {
    if (!main.config.icons_hidden_by_us) return false;
    (void)set_desktop_icons_visible(desktop.platform.windows, platform::Visibility::shown);
    main.config.icons_hidden_by_us = false;
    return true;
  });
  if (restored) desktop.state.dirty = true;
}

void hide_desktop_icons_if_set(const Desktop& desktop) {
  if (desktop.state.test_mode) return;
  bool wanted = false;
  desktop.state.main.with([&](auto& main) { wanted = main.config.settings.hide_desktop_icons; });
  if (!wanted) {
    restore_desktop_icons(desktop);
    return;
  }
  if (desktop_icons_state(desktop.platform.windows) != DesktopIcons::visible) return;
  if (!set_desktop_icons_visible(desktop.platform.windows, platform::Visibility::hidden)) return;
  desktop.state.main.with([&](auto& main) { main.config.icons_hidden_by_us = true; });
  desktop.state.dirty = true;
}

}  // namespace orivane::app
