#include "config/autosave.hpp"

#include <utility>

#include "config/files.hpp"
#include "config/save.hpp"
#include "core/stop.hpp"

namespace orivane::config {

void save_if_dirty(const AutosaveTarget& target) {
  // Cleared before the copy: a change made during the save sets it again and is written next time.
  if (!target.dirty.exchange(false)) return;
  const Config copy = target.copy_config();
  // The final save sets its flag before it locks the file: either it writes after this save, or this save
  // sees the flag here and leaves the file to it.
  const auto lock = lock_config_file(target.data_dir);
  if (target.final_save_begun) return;
  if (!save_config(target.files, copy, target.data_dir, target.clock)) target.dirty = true;
}

ConfigAutosave::ConfigAutosave(AutosaveTarget target)
    : m_target(std::move(target)), m_thread("config-autosave", [this](core::StopToken stop) {
        while (m_target.dirty.wait_until_set(stop) &&
               core::wait_unless_stopped(m_target.clock, stop, autosave_period) == core::WaitEnd::elapsed) {
          save_if_dirty(m_target);
        }
      }) {}

}  // namespace orivane::config
