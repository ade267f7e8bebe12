#include "win/data_dir.hpp"

#include "core/env.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::win {
namespace {

using core::winpath::join;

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
                                                  const ConfigRewrite& rewrite) {
  if (files.exists(join(data_dir, "config.json"))) return std::nullopt;
  const std::string parent = core::winpath::parent(data_dir);
  if (parent.empty()) return std::nullopt;
  const std::string earlier = join(parent, earlier_app_identifier);
  if (!files.exists(join(earlier, "config.json"))) return std::nullopt;

  std::optional<Migration> result;
  if (!files.exists(data_dir) && files.rename(earlier, data_dir, platform::ExistingTarget::fail)) {
    result = Migration::moved;
  } else if (copy_data_dir(files, earlier, data_dir)) {
    result = Migration::copied;
  } else {
    return std::nullopt;
  }

  const std::string config_path = join(data_dir, "config.json");
  if (auto text = files.read_file(config_path)) {
    const std::string rewritten = replace_all(*text, json_escaped(earlier), json_escaped(data_dir));
    // A failed rewrite leaves the moved or copied file with the old folder's paths.
    if (rewritten != *text) (void)rewrite(config_path, rewritten);
  }
  return result;
}

core::Result<void> copy_data_dir(platform::Files& files, std::string_view source, std::string_view target) {
  if (auto made = files.create_folder(target); !made) return made;
  auto entries = files.list(source);
  if (!entries) return entries.error();
  for (const auto& entry : *entries) {
    const std::string from = join(source, entry.name);
    const std::string to = join(target, entry.name);
    if (entry.is_real_directory()) {
      if (entry.name == "EBWebView") continue;
      (void)copy_data_dir(files, from, to);  // a sub-folder that fails is left out
    } else if (!files.exists(to)) {
      (void)files.copy_file(from, to, platform::ExistingTarget::fail);  // a file that fails is left out
    }
  }
  return core::ok();
}

}  // namespace orivane::win
