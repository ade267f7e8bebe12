#include "windows_rules/data_dir.hpp"

#include "core/env.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::windows_rules {
namespace {

using core::winpath::join;

constexpr std::string_view config_file = "config.json";

// A path as it is written inside a JSON string: every backslash doubled.
std::string json_escaped(std::string_view path) {
  std::string out;
  for (const char c : core::sanitize_utf8(path)) {
    out.push_back(c);
    if (c == '\\') out.push_back('\\');
  }
  return out;
}

// Whether what follows a folder's name in a JSON string leaves the path inside that folder: a separator (a backslash
// is written doubled) or the string's end. A sibling whose name merely begins with it (com.tellumo.app-tools) is no
// path inside it.
bool ends_folder_name(std::string_view after) {
  return after.starts_with("\\\\") || after.starts_with('/') || after.starts_with('"');
}

// The configuration's text with every path inside the earlier folder, as a JSON string holds it, moved to the new
// folder.
std::string with_new_folder(std::string_view text, std::string_view earlier, std::string_view data_dir) {
  const std::string from = json_escaped(earlier);
  const std::string to = json_escaped(data_dir);
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(from, at)) != std::string_view::npos; at = found + from.size()) {
    out.append(text.substr(at, found - at));
    out.append(ends_folder_name(text.substr(found + from.size())) ? to : from);
  }
  out.append(text.substr(at));
  return out;
}

enum class MigrationState { not_finished, finished, unknown };

// What the data directory's config.json tells of a migration from `earlier`, which holds a config.json: none, a
// migration not made yet or cut short before its last write; one that reads, a migration finished; one that does not
// read, a migration finished and the file damaged since, unless it is a torn copy of the earlier one (the start of
// its text, as it was or with the new folder's paths), which an earlier version's copy in place left. One that cannot
// be read at all tells nothing.
MigrationState migration_state(platform::Files& files, std::string_view data_dir, std::string_view earlier,
                               const ConfigFileAccess& config) {
  const std::string path = join(data_dir, config_file);
  const auto here = files.read_file(path);
  if (!here) return files.exists(path) ? MigrationState::unknown : MigrationState::not_finished;
  if (config.reads(*here)) return MigrationState::finished;
  const auto there = files.read_file(join(earlier, config_file));
  if (!there || !config.reads(*there)) return MigrationState::finished;
  const bool torn_copy = there->starts_with(*here) || with_new_folder(*there, earlier, data_dir).starts_with(*here);
  return torn_copy ? MigrationState::not_finished : MigrationState::finished;
}

// A failed record is made again by the next start, which finds the configuration in place.
void record_finished(platform::Files& files, std::string_view data_dir, std::string_view earlier) {
  (void)files.write_file_atomic(join(data_dir, migration_marker_name), earlier, "");
}

// The sibling folder of the earlier identifier, none when the data directory has no parent.
std::optional<std::string> earlier_folder(std::string_view data_dir) {
  const std::string parent = core::winpath::parent(data_dir);
  if (parent.empty()) return std::nullopt;
  return join(parent, earlier_app_identifier);
}

// A file copied as every user file is written: whole under its name, or not at all.
core::Result<void> copy_through_twin(platform::Files& files, std::string_view from, std::string_view to) {
  const auto bytes = files.read_file(from);
  if (!bytes) return bytes.error();
  return files.write_file_atomic(to, *bytes, "");
}

}  // namespace

core::Result<DataDirectory> resolve_data_dir(platform::Files& files, platform::KnownFolders& folders) {
  if (auto from_environment = core::env_var("DATA_DIR"); from_environment && !from_environment->empty()) {
    return DataDirectory{files.from_outside(*from_environment), true};
  }
  auto local = folders.path(platform::KnownFolder::local_app_data);
  if (!local) return core::Error{local.error().code, "data dir"};
  return DataDirectory{join(*local, app_identifier), false};
}

bool should_migrate(const DataDirectory& data_dir) {
  return !data_dir.test_mode || core::env_var("TEST_MIGRATE") == "1";
}

std::string_view migration_word(Migration migration) { return migration == Migration::moved ? "搬来" : "复制了"; }

bool move_earlier_data_dir(platform::Files& files, std::string_view data_dir) {
  const auto earlier = earlier_folder(data_dir);
  if (!earlier || files.exists(data_dir) || !files.exists(join(*earlier, config_file))) return false;
  // The sign goes into the folder before it moves, so the folder carries it whichever start finishes the move.
  const std::string sign = join(*earlier, move_sign_name);
  if (!files.write_file_atomic(sign, *earlier, "")) return false;
  if (files.rename(*earlier, data_dir, platform::ExistingTarget::fail)) return true;
  (void)files.remove_file(sign);
  return false;
}

bool finish_earlier_data_move(platform::Files& files, std::string_view data_dir, const ConfigFileAccess& config) {
  const auto earlier = earlier_folder(data_dir);
  const std::string sign = join(data_dir, move_sign_name);
  if (!earlier || files.exists(join(data_dir, migration_marker_name)) || !files.exists(sign)) return false;
  const auto text = files.read_file(join(data_dir, config_file));
  if (!text) return false;
  const std::string rewritten = with_new_folder(*text, *earlier, data_dir);
  // The record follows only a durable rewrite: until then the next start finds the sign and does it again.
  if (rewritten != *text && !config.write(rewritten)) return false;
  record_finished(files, data_dir, *earlier);
  (void)files.remove_file(sign);  // the record rules from now on
  return rewritten != *text;
}

bool copy_earlier_data_dir(platform::Files& files, std::string_view data_dir, const ConfigFileAccess& config) {
  const auto earlier = earlier_folder(data_dir);
  if (!earlier || !files.exists(join(*earlier, config_file)) || files.exists(join(data_dir, migration_marker_name))) {
    return false;
  }
  switch (migration_state(files, data_dir, *earlier, config)) {
    case MigrationState::finished:
      record_finished(files, data_dir, *earlier);
      return false;
    case MigrationState::unknown:
      return false;
    case MigrationState::not_finished:
      break;
  }
  if (!copy_data_dir(files, *earlier, data_dir, config_file)) return false;
  // Last: until this write, the next start finds no configuration here and copies again.
  const auto text = files.read_file(join(*earlier, config_file));
  if (!text || !config.write(with_new_folder(*text, *earlier, data_dir))) return false;
  record_finished(files, data_dir, *earlier);
  return true;
}

core::Result<void> copy_data_dir(platform::Files& files, std::string_view source, std::string_view target,
                                 std::string_view left_out) {
  if (auto made = files.create_folder(target); !made) return made;
  auto entries = files.list(source);
  if (!entries) return entries.error();
  for (const auto& entry : *entries) {
    const std::string from = join(source, entry.name);
    const std::string to = join(target, entry.name);
    if (entry.is_real_directory()) {
      if (entry.name == "EBWebView") continue;
      (void)copy_data_dir(files, from, to);  // a sub-folder that fails is left out
    } else if (entry.name != left_out && !files.exists(to)) {
      (void)copy_through_twin(files, from, to);  // a file that fails is left out
    }
  }
  return core::ok();
}

}  // namespace orivane::windows_rules
