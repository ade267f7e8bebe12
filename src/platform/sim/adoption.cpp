#include "platform/sim/adoption.hpp"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace orivane::platform::sim {

void adopt_orphaned_descendants() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

// A descendant becomes ours only once the process between us has ended, so "no such child" is waited out too.
std::optional<int> wait_for_adopted(std::uint32_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    int status = 0;
    const pid_t ended = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    if (ended == static_cast<pid_t>(pid)) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

}  // namespace orivane::platform::sim
