#include "space_switch/desktop_guard_start.hpp"

#include "core/log.hpp"
#include "spaces/desktop_access.hpp"

namespace orivane::space_switch {

void start_desktop_guard(const app::Desktop& desktop) {
  auto& processes = desktop.platform.processes;
  desktop.state.desktop_guard.with([&](std::unique_ptr<platform::DetachedProcess>& guard) {
    if (guard) {
      const auto ended = guard->has_ended();
      if (ended && !*ended) return;
    }
    auto started = processes.start_detached_self(
        {"--desktop-guard", std::to_string(processes.own_process_id()), desktop.state.data_dir});
    if (!started) {
      core::write_log("spaces: 守护进程启动失败 " + spaces::os_error_text(started.error()) +
                      "（下次启动时仍会按日记还原）");
      return;
    }
    guard = std::move(*started);
  });
}

}  // namespace orivane::space_switch
