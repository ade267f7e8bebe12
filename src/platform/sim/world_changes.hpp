#pragma once
// Waiting for another process to change the simulated world: wakes on every replacement of world.json, and on
// a stop request of the waiter's own (a time-out is there for tests). Events on the folder's other files (the lock file
// is opened for writing by every reader and writer) are passed over: waking on them would let two waiting processes
// wake each other for ever.

#include <chrono>
#include <filesystem>

#include "core/stop.hpp"

namespace orivane::platform::sim {

class WorldChanges {
 public:
  explicit WorldChanges(const std::filesystem::path& root);
  ~WorldChanges();
  WorldChanges(const WorldChanges&) = delete;
  WorldChanges& operator=(const WorldChanges&) = delete;

  // Returns true when world.json was replaced, false when the time-out passed first.
  bool wait(std::chrono::milliseconds timeout);

  // Returns true when world.json was replaced or `also` (a descriptor, such as a process's pidfd; -1 for none)
  // became readable, false as soon as `stop` is requested. Sleeps until one of them happens.
  bool wait(core::StopToken stop, int also = -1);

 private:
  bool drain_names_state_file();

  int m_fd;
  int m_stop_fd;  // an eventfd a stop request writes to, so that a waiter's poll ends
};

}  // namespace orivane::platform::sim
