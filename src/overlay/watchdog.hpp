#pragma once
// The desktop watchdog: every 3 seconds it looks whether the desktop changed under the program (Explorer
// replaced its desktop host, monitors came, went or changed, an overlay window is missing, the wallpaper
// changed) and brings the overlays and the pages up to date. A pass where nothing changed does nothing.

#include <chrono>
#include <string>

#include "core/clock.hpp"
#include "core/thread.hpp"
#include "state/desktop.hpp"

namespace orivane::overlay {

inline constexpr std::chrono::seconds watchdog_period{3};

struct WatchdogPass {
  bool reapplied = false;  // the overlays were applied again and the state broadcast
  bool wallpaper_changed = false;
};

class DesktopWatchdog {
 public:
  explicit DesktopWatchdog(state::Desktop desktop) : m_desktop(desktop) {}

  // One pass of the checks; the first pass only records the wallpaper.
  WatchdogPass check();

 private:
  bool overlays_need_applying();
  bool wallpaper_changed();

  state::Desktop m_desktop;
  std::string m_wallpaper;  // path, style and colour as the previous pass saw them
};

// The watchdog's thread: a pass every period on `clock` (the first one period after the start) until stopped.
core::NamedThread start_desktop_watchdog(state::Desktop desktop, const core::Clock& clock);

}  // namespace orivane::overlay
