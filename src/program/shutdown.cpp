#include "program/shutdown.hpp"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "config/files.hpp"
#include "config/save.hpp"
#include "core/log.hpp"
#include "program/config_notices.hpp"
#include "program/quit_steps.hpp"
#include "space_switch/switching.hpp"
#include "state/desktop_icons.hpp"
#include "windows_rules/error_reason.hpp"

namespace orivane::program {

namespace {

// The configuration as it is now, saved from a copy, so that the main lock is held only for the copy and never
// while the disk is written. A save still running at the bound fails the quit's save: its write goes through a
// temporary file, so the process's end leaves config.json whole.
core::Result<void> save_within_the_bound(const state::Desktop& desktop) {
  auto saved = std::make_shared<core::Result<void>>(core::ok());
  const bool ended =
      run_quit_steps({{"the configuration's save",
                       [desktop, saved] {
                         const config::Config config =
                             desktop.state.main.with([](const state::MainState& main) { return main.config; });
                         *saved = config::save_config(desktop.platform.files, config, desktop.state.data_dir);
                       }}},
                     quit_save_limit);
  if (!ended) {
    return core::user_error("写入在 " + std::to_string(quit_save_limit.count()) +
                            " 秒内没有结束，磁盘或网络驱动器没有应答");
  }
  return *saved;
}

}  // namespace

void shutdown_app(const state::Desktop& desktop) {
  state::AppState& state = desktop.state;
  // Set first: from here on the autosave leaves config.json to the save below, and the workers stop.
  if (state.shutting_down.exchange(true)) return;
  // Each restore may wait on Windows (Explorer, the shell, the known folders) or on a space switch that does;
  // they run side by side, and the save follows whatever they do. Each captures the context by value: one left
  // running may outlive the caller's copy.
  run_quit_steps({{"the desktop icons' restore", [desktop] { state::restore_desktop_icons(desktop); }},
                  {"the Desktop folder's and wallpaper's restore",
                   [desktop] { space_switch::restore_desktop_at_shutdown(desktop); }},
                  {"the taskbar guard's end", [desktop] {
                     std::optional<state::TaskbarGuard> guard;
                     desktop.state.taskbar_guard.with([&](auto& taskbar_guard) {
                       guard = std::move(taskbar_guard);
                       taskbar_guard.reset();
                     });
                     if (guard) guard->close();
                   }}});
  const core::Result<void> saved = save_within_the_bound(desktop);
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
