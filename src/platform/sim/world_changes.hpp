#pragma once
// Waiting for another process to change the simulated world: wakes on every replacement of world.json; a
// time-out lets the caller look at its stop request. Events on the folder's other files (the lock file is
// opened for writing by every reader and writer) are passed over: waking on them would let two waiting
// processes wake each other for ever.

#include <chrono>
#include <filesystem>

namespace orivane::platform::sim {

class WorldChanges {
 public:
  explicit WorldChanges(const std::filesystem::path& root);
  ~WorldChanges();
  WorldChanges(const WorldChanges&) = delete;
  WorldChanges& operator=(const WorldChanges&) = delete;

  // Returns true when world.json was replaced, false when the time-out passed first.
  bool wait(std::chrono::milliseconds timeout);

 private:
  bool drain_names_state_file();

  int m_fd;
};

}  // namespace orivane::platform::sim
