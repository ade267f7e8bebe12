#pragma once
// The autosave loop: changes of the live configuration only mark it dirty, and this loop, asleep until then,
// writes the whole configuration one period after the first change, so a burst of changes costs one save.
// A save that fails is told once and tried again after growing pauses, and at once with the next change.

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/clock.hpp"
#include "core/dirty_flag.hpp"
#include "core/result.hpp"
#include "core/thread.hpp"
#include "platform/files.hpp"

namespace orivane::config {

inline constexpr std::chrono::milliseconds autosave_period{1500};
// The pause before a failed save is tried again without a new change: one period after the first failure,
// doubled after each further one, up to this.
inline constexpr std::chrono::seconds longest_retry_pause{60};

// Told when saving starts failing (with the failure) and when it works again (no error): once per streak.
using SaveStreakReport = std::function<void(const std::optional<core::Error>& failure)>;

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
  SaveStreakReport report_streak = [](const std::optional<core::Error>&) {};
  // Told when a save goes to config.kept.json where the one before went through config.json's link (its folder has
  // gone since), so that the person hears of it while it happens.
  std::function<void()> report_kept_copy = [] {};
};

// Whether a save is due although nothing changed since the last: an earlier one failed.
enum class Unsaved { no, yes };

// One period's work: when `dirty` was set (or `unsaved` says an earlier save failed), clears it, copies the
// configuration and saves the copy outside the main lock, unless the final save has begun by the time the file
// is locked. Gives the save's result, or none when nothing was written; a save that began to go to config.kept.json is
// told to `report_kept_copy`.
std::optional<core::Result<void>> save_if_dirty(const AutosaveTarget& target, Unsaved unsaved = Unsaved::no);

// The "config-autosave" thread: sleeps until `dirty` is set, waits one autosave_period, then runs
// save_if_dirty. After a failure it also wakes when the retry pause has passed; the first failure of a streak
// and the first success after it go to `report_streak`. Runs until destroyed, when a save in progress finishes
// first. The shutdown saves once more itself, after setting `final_save_begun`.
class ConfigAutosave {
 public:
  explicit ConfigAutosave(AutosaveTarget target);

 private:
  void run(const core::StopToken& stop);
  void note(const core::Result<void>& saved);

  AutosaveTarget m_target;
  bool m_failing = false;
  core::SteadyTime m_retry_at{};
  core::SteadyTime::duration m_retry_pause = autosave_period;
  core::NamedThread m_thread;  // last: stopped and joined before the members above go
};

}  // namespace orivane::config
