#pragma once
// The end of the program: the run-event handler (closing the last window does not end it) and the one
// orderly shutdown that puts the user's desktop back and saves the configuration, run once whichever exit
// path comes first (the tray's quit, quit_app, a termination signal, the loop's own end).

#include <string>

#include "core/result.hpp"
#include "state/desktop.hpp"
#include "webshell/app.hpp"

namespace orivane::program {

inline constexpr std::string_view shutdown_log_line = "shutdown: icons/taskbars restored, config saved";

// The log line for the shutdown's save: it claims a saved configuration only when the save succeeded.
std::string shutdown_log_text(const core::Result<void>& saved);

// The exit status of a run whose final save failed, though it was asked to end with 0.
inline constexpr int final_save_failed_status = 1;

// Desktop icons shown again when the program hid them (not in test mode), the recovery journal deleted, the
// taskbar guard closed (never killed), the configuration saved under the main lock, then the log line (with the
// system's own words for a failed save). A failed save is also written to standard error, in the person's words
// (final_save_failure_text), and marked for the exit status.
void shutdown_app(const state::Desktop& desktop);

// "orivane: 退出时无法保存设置到 <path>：<reason>；上次保存之后的改动没有保存。"
std::string final_save_failure_text(std::string_view path, const core::Error& error);

// The status the process ends with: the main loop's, unless that is 0 and the final save failed.
int exit_status(const state::Desktop& desktop, int loop_code);

// Prevents an exit without a code (the last window closed); shuts down on every other.
webshell::ExitDecision on_run_event(const state::Desktop& desktop, const webshell::RunEvent& event);

}  // namespace orivane::program
