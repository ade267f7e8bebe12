#include "space_switch/desktop_guard_start.hpp"

#include <chrono>

#include "core/log.hpp"
#include "spaces/desktop_access.hpp"
#include "spaces/desktop_guard.hpp"

namespace orivane::space_switch {
namespace {

// Long enough for a start on a loaded machine; the switch that needs the guard waits for it.
constexpr std::chrono::seconds guard_start_deadline{30};

// Fails unless the guard says it holds its parent before the deadline.
core::Result<void> wait_until_watching(platform::DetachedProcess& guard) {
  auto line = guard.read_line(guard_start_deadline);
  if (!line) return line.error();
  if (*line == spaces::desktop_guard_watching) return core::ok();
  return core::user_error(*line ? "unexpected output from the guard: " + **line
                                : std::string("the guard ended without watching this process"));
}

void log_failure(const std::string& reason) {
  core::write_log("spaces: 守护进程启动失败 " + reason + "（下次启动时仍会按日记还原）");
}

}  // namespace

void start_desktop_guard(const state::Desktop& desktop) {
  auto& processes = desktop.platform.processes;
  desktop.state.desktop_guard.with([&](std::unique_ptr<platform::DetachedProcess>& guard) {
    if (guard) {
      const auto ended = guard->has_ended();
      if (ended && !*ended) return;
    }
    auto started = processes.start_detached_self(
        {"--desktop-guard", std::to_string(processes.own_process_id()), desktop.state.data_dir});
    if (!started) {
      log_failure(spaces::os_error_text(started.error()));
      return;
    }
    if (auto watching = wait_until_watching(**started); !watching) {
      log_failure(spaces::os_error_text(watching.error()));
      return;
    }
    guard = std::move(*started);
  });
}

}  // namespace orivane::space_switch
