#include "state/desktop_icons.hpp"

#include <chrono>
#include <optional>

#include "state/desktop_host.hpp"

namespace orivane::state {
namespace {

using namespace std::chrono_literals;

std::optional<platform::WindowHandle> desktop_view(platform::Windows& windows) {
  const auto host = find_desktop_def_view(windows);
  if (!host) return std::nullopt;
  return host->def_view;
}

// The flag is only ever written under the icon lock, so the toggle can be sent without holding the main lock.
void restore_holding_icon_lock(const Desktop& desktop) {
  if (!desktop.state.main.with([](const MainState& main) { return main.config.icons_hidden_by_us; })) return;
  (void)set_desktop_icons_visible(desktop.platform.windows, platform::Visibility::shown);
  desktop.state.main.with([](MainState& main) { main.config.icons_hidden_by_us = false; });
  desktop.state.dirty = true;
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
  std::lock_guard serial(desktop.state.window_layer.desktop_icons_lock);
  restore_holding_icon_lock(desktop);
}

void hide_desktop_icons_if_set(const Desktop& desktop) {
  if (desktop.state.test_mode) return;
  std::lock_guard serial(desktop.state.window_layer.desktop_icons_lock);
  // The quit raises the flag before it takes this lock to show the icons again: nothing hides them after that.
  if (desktop.state.shutting_down) return;
  bool wanted = false;
  desktop.state.main.with([&](auto& main) { wanted = main.config.settings.hide_desktop_icons; });
  if (!wanted) {
    restore_holding_icon_lock(desktop);
    return;
  }
  if (desktop_icons_state(desktop.platform.windows) != DesktopIcons::visible) return;
  if (!set_desktop_icons_visible(desktop.platform.windows, platform::Visibility::hidden)) return;
  desktop.state.main.with([&](auto& main) { main.config.icons_hidden_by_us = true; });
  desktop.state.dirty = true;
}

}  // namespace orivane::state
