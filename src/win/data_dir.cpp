#include "win/data_dir.hpp"

#include "core/env.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::win {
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

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; !from.empty() && (found = text.find(from, at)) != std::string_view::npos;
       at = found + from.size()) {
    out.append(text.substr(at, found - at));
    out.append(to);
  }
  out.append(text.substr(at));
  return out;
}

// The configuration's text with the earlier folder's path, as a JSON string holds it, replaced by the new one's.
std::string with_new_folder(std::string_view text, std::string_view earlier, std::string_view data_dir) {
  return replace_all(text, json_escaped(earlier), json_escaped(data_dir));
}

// Whether the data directory still lacks the configuration the earlier folder holds: it has no config.json, or
// one that does not read while the earlier one does (a copy cut short). One that cannot be read at all is left
// alone: nothing says what it holds.
bool lacks_configuration(platform::Files& files, std::string_view data_dir, std::string_view earlier,
                         const ConfigFileAccess& config) {
  const std::string earlier_path = join(earlier, config_file);
  if (!files.exists(earlier_path)) return false;
  const std::string path = join(data_dir, config_file);
  const auto here = files.read_file(path);
  if (!here) return !files.exists(path);
  if (config.reads(*here)) return false;
  const auto there = files.read_file(earlier_path);
  return there && config.reads(*there);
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

std::optional<Migration> migrate_earlier_data_dir(platform::Files& files, std::string_view data_dir,
                                                  const ConfigFileAccess& config) {
  const std::string parent = core::winpath::parent(data_dir);
  if (parent.empty()) return std::nullopt;
  const std::string earlier = join(parent, earlier_app_identifier);
  if (!lacks_configuration(files, data_dir, earlier, config)) return std::nullopt;

  const std::string config_path = join(data_dir, config_file);
  if (!files.exists(data_dir) && files.rename(earlier, data_dir, platform::ExistingTarget::fail)) {
    if (auto text = files.read_file(config_path)) {
      const std::string rewritten = with_new_folder(*text, earlier, data_dir);
      // A failed rewrite leaves the moved file with the old folder's paths.
      if (rewritten != *text) (void)config.write(config_path, rewritten);
    }
    return Migration::moved;
  }
  if (!copy_data_dir(files, earlier, data_dir, config_file)) return std::nullopt;
  // Last: until this write, the next start finds no configuration here and copies again.
  const auto text = files.read_file(join(earlier, config_file));
  if (!text || !config.write(config_path, with_new_folder(*text, earlier, data_dir))) return std::nullopt;
  return Migration::copied;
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
      (void)files.copy_file(from, to, platform::ExistingTarget::fail);  // a file that fails is left out
    }
  }
  return core::ok();
}

}  // namespace orivane::win
