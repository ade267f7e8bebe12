#pragma once
// The autosave loop: changes of the live configuration only mark it dirty, and this loop, asleep until then,
// writes the whole configuration one period after the first change, so a burst of changes costs one save.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/clock.hpp"
#include "core/dirty_flag.hpp"
#include "core/thread.hpp"
#include "platform/files.hpp"

namespace orivane::config {

inline constexpr std::chrono::milliseconds autosave_period{1500};

struct AutosaveTarget {
  platform::Files& files;
  std::string data_dir;
  // Set by every change of the live configuration; cleared only here.
  core::DirtyFlag& dirty;
  // Set once the final save of the run has begun. From then on the autosave writes nothing: a copy it took
  // before would otherwise replace the newer state that save writes.
  const std::atomic<bool>& final_save_begun;
  // Takes the main lock, copies the live configuration and releases the lock.
  std::function<Config()> copy_config;
  const core::Clock& clock = core::system_clock();
};

// One period's work: when `dirty` was set, clears it, copies the configuration and saves the copy
// outside the main lock, unless the final save has begun by the time the file is locked. A failed save
// sets `dirty` again, so the next period retries.
void save_if_dirty(const AutosaveTarget& target);

// The "config-autosave" thread: sleeps until `dirty` is set, waits one autosave_period, then runs
// save_if_dirty; until destroyed, when a save in progress finishes first. The shutdown saves once more
// itself, after setting `final_save_begun`.
class ConfigAutosave {
 public:
  explicit ConfigAutosave(AutosaveTarget target);

 private:
  AutosaveTarget m_target;
  core::NamedThread m_thread;  // last: stopped and joined before the target goes
};

}  // namespace orivane::config
