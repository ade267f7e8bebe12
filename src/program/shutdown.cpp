#include "program/shutdown.hpp"

#include <iostream>

#include "config/files.hpp"
#include "config/save.hpp"
#include "core/log.hpp"
#include "program/config_notices.hpp"
#include "space_switch/switching.hpp"
#include "state/desktop_icons.hpp"
#include "windows_rules/error_reason.hpp"

namespace orivane::program {

void shutdown_app(const state::Desktop& desktop) {
  state::AppState& state = desktop.state;
  // Set first: from here on the autosave leaves config.json to the save below, and the workers stop.
  if (state.shutting_down.exchange(true)) return;
  state::restore_desktop_icons(desktop);
  space_switch::restore_desktop_at_shutdown(desktop);
  std::optional<state::TaskbarGuard> guard;
  state.taskbar_guard.with([&](auto& taskbar_guard) {
    guard = std::move(taskbar_guard);
    taskbar_guard.reset();
  });
  if (guard) guard->close();
  core::Result<void> saved = core::ok();
  state.main.with(
      [&](auto& main) { saved = config::save_config(desktop.platform.files, main.config, state.data_dir); });
  core::write_log(shutdown_log_text(saved));
  if (!saved) {
    state.final_save_failed = true;
    std::cerr << final_save_failure_text(config_display_path(desktop), saved.error()) << std::endl;
  }
}

int exit_status(const state::Desktop& desktop, int loop_code) {
  return loop_code == 0 && desktop.state.final_save_failed ? final_save_failed_status : loop_code;
}

std::string shutdown_log_text(const core::Result<void>& saved) {
  if (saved) return std::string(shutdown_log_line);
  return "shutdown: icons/taskbars restored, config save failed: " + saved.error().message;
}

std::string final_save_failure_text(std::string_view path, const core::Error& error) {
  return "orivane: 退出时无法保存设置到 " + std::string(path) + "：" + windows_rules::reason_for_person(error) +
         "；上次保存之后的改动没有保存。";
}

webshell::ExitDecision on_run_event(const state::Desktop& desktop, const webshell::RunEvent& event) {
  if (event.kind == webshell::RunEventKind::exit_requested && !event.code) return webshell::ExitDecision::prevent;
  shutdown_app(desktop);
  return webshell::ExitDecision::proceed;
}

}  // namespace orivane::program
