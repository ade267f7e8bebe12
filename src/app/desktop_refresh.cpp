#include "app/desktop_refresh.hpp"

#include <mutex>

#include "scanner/refresh.hpp"
#include "scanner/watcher.hpp"

namespace orivane::app {

void refresh_desktop(const Desktop& desktop) {
  AppState& state = desktop.state;
  scanner::RefreshResult refreshed;
  state.main.with([&](MainState& main) {
    const std::vector<scanner::MonitorInfo> monitors = state.monitors.copy();
    refreshed =
        scanner::refresh_model({main.config, main.items, main.scan_cache}, monitors, desktop.platform, state.icons_dir);
    main.ready = true;
  });
  // An unchanged desktop leaves the configuration as it was: saving it again would rewrite the whole file.
  if (refreshed.fences == scanner::FencesChange::changed) state.dirty.store(true);
  if (!refreshed.icons.empty()) {
    state.icon_jobs.with([&](auto& jobs) {
      // A closed channel means the icon thread has ended; the icons then stay absent.
      if (jobs) (void)jobs->send(std::move(refreshed.icons));
    });
  }
  if (desktop.broadcast_state) desktop.broadcast_state();
}

void refresh_desktop_now(const Desktop& desktop) {
  desktop.platform.com.init_single_threaded();
  refresh_desktop(desktop);
}

std::vector<std::string> desktop_watch_folders(const Desktop& desktop) {
  return desktop.state.main.with([&](const MainState& main) {
    return scanner::desktop_watch_folders(main.config, desktop.platform.known_folders);
  });
}

}  // namespace orivane::app
