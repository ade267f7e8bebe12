/*
 * Both the move and the later settling step do nothing unless should_migrate agrees. The move
 * opens the log only once it has succeeded, so a start with nothing to move leaves the log alone.
 * Settling first tries to finish a move and copies only when there was none to finish; it returns
 * the step taken rather than logging it, for log_earlier_data_step to write once the log is open.
 */
#include "program/earlier_data_folder.hpp"

#include <string>

#include "config/json_form.hpp"
#include "config/save.hpp"
#include "core/log.hpp"
#include "program/setup.hpp"

namespace orivane::program {
namespace {

windows_rules::ConfigFileAccess config_file_access(platform::Files& files, const std::string& data_dir) {
  // The first function only answers whether the text parses. The second holds `files` by reference
  // but its own copy of the folder's path, so the pair must not outlive `files`.
  return {[](std::string_view text) { return config::parse_config(text).ok(); },
          [&files, data_dir](std::string_view text) { return config::replace_config_text(files, data_dir, text); }};
}

void log_migration(windows_rules::Migration migration) {
  core::write_log("rename: 已从改名前的 Tellumo 数据目录" + std::string(windows_rules::migration_word(migration)) +
                  "配置");
}

}  // namespace

void move_earlier_data_folder(platform::Files& files, const windows_rules::DataDirectory& data_dir) {
  if (!windows_rules::should_migrate(data_dir)) return;
  if (!windows_rules::move_earlier_data_dir(files, data_dir.path)) return;
  open_log(files, data_dir.path);
  log_migration(windows_rules::Migration::moved);
}

EarlierDataStep settle_earlier_data_folder(platform::Files& files, const windows_rules::DataDirectory& data_dir) {
  if (!windows_rules::should_migrate(data_dir)) return EarlierDataStep::none;
  const auto config = config_file_access(files, data_dir.path);
  if (windows_rules::finish_earlier_data_move(files, data_dir.path, config)) return EarlierDataStep::move_finished;
  if (windows_rules::copy_earlier_data_dir(files, data_dir.path, config)) return EarlierDataStep::copied;
  return EarlierDataStep::none;
}

void log_earlier_data_step(EarlierDataStep step) {
  switch (step) {
    case EarlierDataStep::move_finished:
      core::write_log("rename: config.json 里改名前数据目录的路径已改到现在的数据目录");
      return;
    case EarlierDataStep::copied:
      log_migration(windows_rules::Migration::copied);
      return;
    case EarlierDataStep::none:
      return;
  }
}

}  // namespace orivane::program
