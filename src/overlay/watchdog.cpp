#include "overlay/watchdog.hpp"

#include "core/stop.hpp"
#include "overlay/desktop_host.hpp"
#include "overlay/monitors.hpp"
#include "overlay/overlay_windows.hpp"
#include "scanner/organize.hpp"
#include "scanner/placement.hpp"
#include "state/desktop.hpp"
#include "state/desktop_icons.hpp"
#include "state/desktop_refresh.hpp"
#include "state/snapshot/wallpaper_style.hpp"

namespace orivane::overlay {
namespace {

// Items that found no monitor to be filed on (none was known) get their fences once one appears, and the fences
// are laid out on the monitors as they are now: a larger one gives back what was given up for room. New fences
// that find no room of their own are told of like those of a refresh.
void organize_unplaced_items(const state::Desktop& desktop) {
  state::AppState& state = desktop.state;
  const std::vector<scanner::MonitorInfo> monitors = state.monitors.copy();
  if (monitors.empty()) return;
  bool full = false;
  const bool changed = state.main.with([&](state::MainState& main) {
    if (!main.ready) return false;  // the first refresh files everything itself
    const scanner::Organized organized =
        scanner::organize_fences(main.config, main.items, monitors, scanner::OrganizeRun::new_items);
    const scanner::LayoutOutcome laid = scanner::lay_out_monitors(main.config, monitors);
    full = organized.desktop_full || laid.desktop_full;
    return laid.changed || organized.fences == scanner::FencesChange::changed;
  });
  if (changed) state.dirty = true;
  if (full)
    state::tell_desktop_full(desktop, state::FullAfter::monitor_change,
                             "the fences laid out once the monitors changed");
}

}  // namespace

bool DesktopWatchdog::overlays_need_applying() {
  const auto desktop = find_desktop_def_view(m_desktop.platform.windows);
  bool host_changed = false;
  if (desktop && desktop->host) {
    host_changed = desktop->host != m_desktop.state.overlay_host.copy();
  }
  const auto monitors = enumerate_monitors(m_desktop.platform, taskbar_takeover(m_desktop.state));
  const bool monitors_changed =
      m_desktop.state.monitors.with([&](const auto& stored) { return !same_monitors(monitors, stored); });
  if (host_changed || monitors_changed) return true;
  // A page window, or its native window, that went (closed, or destroyed by another program) is made again.
  return std::any_of(monitors.begin(), monitors.end(), [this](const auto& monitor) {
    const auto native = native_window(m_desktop.state, monitor.label);
    return !m_desktop.app.windows().get(monitor.label) || !native || !m_desktop.platform.windows.info(*native);
  });
}

bool DesktopWatchdog::wallpaper_changed() {
  const state::WallpaperStyle wallpaper = state::read_wallpaper_style(m_desktop.platform);
  std::string text = wallpaper.path.value_or("") + "|" + wallpaper.style + "|" + wallpaper.color;
  const bool changed = !m_wallpaper.empty() && text != m_wallpaper;
  m_wallpaper = std::move(text);
  return changed;
}

WatchdogPass DesktopWatchdog::check() {
  WatchdogPass pass;
  if (overlays_need_applying()) {
    apply_overlay_windows(m_desktop);
    organize_unplaced_items(m_desktop);
    // A new Explorer shows its icons again.
    state::hide_desktop_icons_if_set(m_desktop);
    m_desktop.broadcast_state();
    pass.reapplied = true;
  }
  pass.wallpaper_changed = wallpaper_changed();
  // Frosted fences show a blurred copy of the wallpaper.
  if (pass.wallpaper_changed) m_desktop.broadcast_state();
  return pass;
}

core::NamedThread start_desktop_watchdog(state::Desktop desktop, const core::Clock& clock) {
  return core::NamedThread("desktop-watchdog", [desktop, &clock](core::StopToken stop) {
    DesktopWatchdog watchdog(desktop);
    while (core::wait_unless_stopped(clock, stop, watchdog_period) == core::WaitEnd::elapsed) (void)watchdog.check();
  });
}

}  // namespace orivane::overlay
