#include "lib/shutdown.hpp"

#include "app/desktop_icons.hpp"
#include "config/save.hpp"
#include "core/log.hpp"
#include "core/winpath.hpp"

namespace orivane::lib {

void shutdown_app(const app::Desktop& desktop) {
  app::AppState& state = desktop.state;
  // Set first: from here on the autosave leaves config.json to the save below, and the workers stop.
  if (state.shutting_down.exchange(true)) return;
  app::restore_desktop_icons(desktop);
  // The spaces journal: the Desktop folder and wallpaper it records are put back by the spaces subsystem,
  // which keeps it; the file itself goes in every case.
  (void)desktop.platform.files.remove_file(core::winpath::join(state.data_dir, "desktop-recovery.json"));
  std::optional<app::TaskbarGuard> guard;
  state.taskbar_guard.with([&](auto& taskbar_guard) {
    guard = std::move(taskbar_guard);
    taskbar_guard.reset();
  });
  if (guard) guard->close();
  core::Result<void> saved = core::ok();
  state.main.with(
      [&](auto& main) { saved = config::save_config(desktop.platform.files, main.config, state.data_dir); });
  core::write_log(shutdown_log_text(saved));
}

std::string shutdown_log_text(const core::Result<void>& saved) {
  if (saved) return std::string(shutdown_log_line);
  return "shutdown: icons/taskbars restored, config save failed: " + saved.error().message;
}

webshell::ExitDecision on_run_event(const app::Desktop& desktop, const webshell::RunEvent& event) {
  if (event.kind == webshell::RunEventKind::exit_requested && !event.code) return webshell::ExitDecision::prevent;
  shutdown_app(desktop);
  return webshell::ExitDecision::proceed;
}

}  // namespace orivane::lib
