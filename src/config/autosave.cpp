#include "config/autosave.hpp"

#include <algorithm>
#include <utility>

#include "config/files.hpp"
#include "config/save.hpp"
#include "core/stop.hpp"

namespace orivane::config {

std::optional<core::Result<void>> save_if_dirty(const AutosaveTarget& target, Unsaved unsaved) {
  // Cleared before the copy: a change made during the save sets it again and is written next time.
  if (!target.dirty.exchange(false) && unsaved == Unsaved::no) return std::nullopt;
  const Config copy = target.copy_config();
  // The final save sets its flag before it locks the file: either it writes after this save, or this save
  // sees the flag here and leaves the file to it.
  auto lock = lock_config_file(target.data_dir);
  if (target.final_save_begun) return std::nullopt;
  const bool went_beside_link = saves_beside_link(target.data_dir);
  auto saved = save_config(target.files, copy, target.data_dir, target.clock);
  const bool goes_beside_link = saves_beside_link(target.data_dir);
  lock.unlock();
  if (goes_beside_link && !went_beside_link) target.report_kept_copy();
  return saved;
}

ConfigAutosave::ConfigAutosave(AutosaveTarget target)
    : m_target(std::move(target)), m_thread("config-autosave", [this](core::StopToken stop) { run(stop); }) {}

void ConfigAutosave::run(const core::StopToken& stop) {
  for (;;) {
    if (m_failing) {
      (void)m_target.dirty.wait_until_set(stop, m_target.clock, m_retry_at);
    } else {
      (void)m_target.dirty.wait_until_set(stop);
    }
    if (core::wait_unless_stopped(m_target.clock, stop, autosave_period) != core::WaitEnd::elapsed) return;
    if (const auto saved = save_if_dirty(m_target, m_failing ? Unsaved::yes : Unsaved::no)) note(*saved);
  }
}

void ConfigAutosave::note(const core::Result<void>& saved) {
  if (saved) {
    if (m_failing) m_target.report_streak(std::nullopt);
    m_failing = false;
    m_retry_pause = autosave_period;
    return;
  }
  if (!m_failing) m_target.report_streak(saved.error());
  m_failing = true;
  m_retry_at = m_target.clock.steady_now() + m_retry_pause;
  m_retry_pause = std::min<core::SteadyTime::duration>(2 * m_retry_pause, longest_retry_pause);
}

}  // namespace orivane::config
