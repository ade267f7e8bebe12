#pragma once
// Reaps children whose handles were dropped while they still ran, so that no ended child stays a zombie.
// One thread ("child-reaper") waits on the children's process descriptors; it is stopped and joined when the
// last owner lets go.

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <vector>

#include "core/thread.hpp"

namespace orivane::platform::sim {

class Reaper {
 public:
  Reaper();
  ~Reaper();
  Reaper(const Reaper&) = delete;
  Reaper& operator=(const Reaper&) = delete;

  // Takes over the child and its process descriptor (closed once the child is reaped).
  void adopt(pid_t pid, int pidfd);

 private:
  void run();

  std::mutex m_lock;
  std::vector<std::pair<pid_t, int>> m_children;
  int m_wake_fd = -1;
  core::NamedThread m_thread;
};

}  // namespace orivane::platform::sim
