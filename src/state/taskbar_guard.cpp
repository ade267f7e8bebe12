/*
 * Starts this same program as a guard process and hands it over only after it has reported ready.
 */
#include "state/taskbar_guard.hpp"

#include <string>

#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::state {

core::Result<TaskbarGuard> start_taskbar_guard(platform::Processes& processes, std::string_view data_dir,
                                               std::chrono::milliseconds ready_wait) {
  auto child = processes.spawn_self({"--taskbar-guard", std::to_string(processes.own_process_id()),
                                     core::winpath::join(data_dir, taskbar_recovery_file_name)});
  if (!child) return core::Error{child.error().code, child.error().message};
  // Wrapped before the wait, so a return that does not hand the guard over still closes the
  // child's input.
  TaskbarGuard guard(std::move(*child));
  const auto line = guard.child()->read_line(ready_wait);
  // A failed read, a missing line and any other text all count as not started.
  if (line && *line && core::trim(**line) == "READY") return guard;
  // The guard object closes the input and waits for the child as it goes.
  return core::user_error("taskbar guard did not start; original taskbar is retained");
}

}  // namespace orivane::state
