#pragma once
// The autosave loop: changes of the live configuration only mark it dirty, and this loop writes the
// whole configuration once per period while it is dirty, so a burst of changes costs one save.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/clock.hpp"
#include "core/thread.hpp"
#include "platform/files.hpp"

namespace orivane::config {

inline constexpr std::chrono::milliseconds autosave_period{1500};

struct AutosaveTarget {
  platform::Files& files;
  std::string data_dir;
  // Set by every change of the live configuration; cleared only here.
  std::atomic<bool>& dirty;
  // Takes the main lock, copies the live configuration and releases the lock.
  std::function<Config()> copy_config;
  const core::Clock& clock = core::system_clock();
};

// One period's work: when `dirty` was set, clears it, copies the configuration and saves the copy
// outside the main lock. A failed save sets `dirty` again, so the next period retries.
void save_if_dirty(const AutosaveTarget& target);

// Runs save_if_dirty every autosave_period on its own thread until destroyed; a save in progress
// finishes first. The shutdown saves once more itself.
class ConfigAutosave {
 public:
  explicit ConfigAutosave(AutosaveTarget target);

 private:
  AutosaveTarget m_target;
  core::NamedThread m_thread;  // last: stopped and joined before the target goes
};

}  // namespace orivane::config
