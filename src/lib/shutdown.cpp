#include "lib/shutdown.hpp"

#include "app/desktop_icons.hpp"
#include "config/save.hpp"
#include "core/log.hpp"
#include "core/winpath.hpp"

namespace orivane::lib {

void shutdown_app(const app::Desktop& desktop) {
  app::AppState& state = desktop.state;
  if (state.shutting_down.exchange(true)) return;
  app::restore_desktop_icons(desktop);
  // The spaces journal: the Desktop folder and wallpaper it records are put back by the spaces subsystem,
  // which keeps it; the file itself goes in every case.
  (void)desktop.platform.files.remove_file(core::winpath::join(state.data_dir, "desktop-recovery.json"));
  std::optional<app::TaskbarGuard> guard;
  {
    std::lock_guard lock(state.taskbar_guard.mutex);
    guard = std::move(state.taskbar_guard.value);
    state.taskbar_guard.value.reset();
  }
  if (guard) guard->close();
  {
    std::lock_guard lock(state.main.mutex);
    (void)config::save_config(desktop.platform.files, state.main.value.config, state.data_dir);
  }
  core::write_log(shutdown_log_line);
}

webshell::ExitDecision on_run_event(const app::Desktop& desktop, const webshell::RunEvent& event) {
  if (event.kind == webshell::RunEventKind::ExitRequested && !event.code) return webshell::ExitDecision::Prevent;
  shutdown_app(desktop);
  return webshell::ExitDecision::Proceed;
}

}  // namespace orivane::lib
