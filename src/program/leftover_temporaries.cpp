/*
 * Cleans the data directory of temporary twins that an interrupted write left. It goes through a
 * fixed list of names instead of matching a pattern, so a stranger's ".tmp" file stays.
 */
#include "program/leftover_temporaries.hpp"

#include "config/files.hpp"
#include "core/log.hpp"
#include "core/winpath.hpp"
#include "pie/pie_controller.hpp"
#include "spaces/journal.hpp"
#include "state/taskbar_guard.hpp"
#include "switcher/switcher_app.hpp"
#include "windows_rules/data_dir.hpp"

namespace orivane::program {
namespace {

// A file written with the platform's default twin: its name and ".tmp".
std::string default_twin(std::string_view file) { return std::string(file) + ".tmp"; }

}  // namespace

// A file's name belongs here once it is written through a twin. Subsystems that name their own
// twin supply it as a constant; for the rest it is derived by adding ".tmp".
std::vector<std::string> own_temporary_names() {
  return {std::string(config::config_temp_file_name),      default_twin(config::v1_backup_file_name),
          default_twin(config::widgets_backup_file_name),  std::string(spaces::journal_temp_name),
          std::string(state::taskbar_recovery_temp_name),  default_twin(pie::backdrop_file),
          default_twin(switcher::backdrop_file),           default_twin(windows_rules::migration_marker_name),
          default_twin(config::kept_beside_link_file_name)};
}

void remove_leftover_temporaries(platform::Files& files, std::string_view data_dir) {
  for (const std::string& name : own_temporary_names()) {
    const std::string path = core::winpath::join(data_dir, name);
    const auto info = files.info(path);
    // A folder of that name is not ours to remove.
    if (!info || info->is_directory()) continue;
    // A removal that fails is neither logged nor reported, and the loop goes on to the next name.
    if (files.remove_file(path)) core::write_log("start: removed " + name + ", left by a write cut short");
  }
}

}  // namespace orivane::program
