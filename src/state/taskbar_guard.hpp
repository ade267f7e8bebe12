#pragma once
// The main process's side of the taskbar guard: the guard is our own executable in its taskbar-guard mode,
// which hides the taskbars and always puts them back, when its input closes or when we end. Start-up starts
// it and waits for its "READY"; shutdown closes its input and waits a little. It is never killed.

#include <chrono>
#include <memory>
#include <string_view>

#include "core/result.hpp"
#include "platform/processes.hpp"

namespace orivane::state {

// The guard's recovery record in the data directory, and the temporary twin its writer replaces it through.
inline constexpr std::string_view taskbar_recovery_file_name = "taskbar-recovery.json";
inline constexpr std::string_view taskbar_recovery_temp_name = "taskbar-recovery.tmp";

inline constexpr std::chrono::seconds taskbar_guard_ready_wait{3};
inline constexpr std::chrono::milliseconds taskbar_guard_exit_wait{80 * 25};

class TaskbarGuard {
 public:
  explicit TaskbarGuard(std::unique_ptr<platform::ChildProcess> child) : m_child(std::move(child)) {}
  TaskbarGuard(TaskbarGuard&&) = default;
  TaskbarGuard& operator=(TaskbarGuard&&) = default;
  // Closes once more (at once when the guard has ended) before the handles go.
  ~TaskbarGuard() { close(); }

  // Closes the guard's input, which makes it restore the taskbars and end, and waits for its end at most
  // taskbar_guard_exit_wait. A guard that does not end in time is left running. (Inline: every module that
  // holds AppState releases guards, not only this one.)
  void close() {
    if (!m_child) return;
    m_child->close_input();
    (void)m_child->wait_exit(taskbar_guard_exit_wait);
  }
  platform::ChildProcess* child() { return m_child.get(); }

 private:
  std::unique_ptr<platform::ChildProcess> m_child;
};

// Starts "--taskbar-guard <own id> <data dir>\taskbar-recovery.json" and waits up to `ready_wait` for its
// first line; only "READY" (blanks around it allowed) gives the guard. The error is the reason to log.
core::Result<TaskbarGuard> start_taskbar_guard(platform::Processes& processes, std::string_view data_dir,
                                               std::chrono::milliseconds ready_wait = taskbar_guard_ready_wait);

}  // namespace orivane::state
