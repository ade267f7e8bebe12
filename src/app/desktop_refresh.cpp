#include "app/desktop_refresh.hpp"

#include <mutex>

#include "scanner/refresh.hpp"
#include "scanner/watcher.hpp"

namespace orivane::app {

void refresh_desktop(const Desktop& desktop) {
  AppState& state = desktop.state;
  scanner::IconBatch batch;
  {
    std::lock_guard main_guard(state.main.mutex);
    MainState& main = state.main.value;
    std::vector<scanner::MonitorInfo> monitors;
    {
      std::lock_guard monitors_guard(state.monitors.mutex);
      monitors = state.monitors.value;
    }
    batch =
        scanner::refresh_model({main.config, main.items, main.scan_cache}, monitors, desktop.platform, state.icons_dir);
    main.ready = true;
  }
  state.dirty.store(true);
  if (!batch.empty()) {
    std::lock_guard jobs_guard(state.icon_jobs.mutex);
    // A closed channel means the icon thread has ended; the icons then stay absent.
    if (state.icon_jobs.value) (void)state.icon_jobs.value->send(std::move(batch));
  }
  if (desktop.broadcast_state) desktop.broadcast_state();
}

void refresh_desktop_now(const Desktop& desktop) {
  desktop.platform.com.init_single_threaded();
  refresh_desktop(desktop);
}

std::vector<std::string> desktop_watch_folders(const Desktop& desktop) {
  std::lock_guard main_guard(desktop.state.main.mutex);
  return scanner::desktop_watch_folders(desktop.state.main.value.config, desktop.platform.known_folders);
}

}  // namespace orivane::app
