#pragma once
// Where the configuration lives on disk, and the one lock that orders every writer of config.json
// in this process: the autosave loop, the shutdown save, loading when it writes back, and the
// start-up migration of an earlier data folder.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/files.hpp"

namespace orivane::config {

inline constexpr std::string_view config_file_name = "config.json";
inline constexpr std::string_view config_temp_file_name = "config.json.tmp";
inline constexpr std::string_view widgets_backup_file_name = "config.widgets.bak.json";
inline constexpr std::string_view v1_backup_file_name = "config.v1.bak.json";
// The configuration kept beside a config.json that is a link into a folder that is gone (a sync drive not mounted):
// the link stays as the person made it, and the saves go through it again once that folder is back.
inline constexpr std::string_view kept_beside_link_file_name = "config.kept.json";
// Followed by the Unix time in seconds: a config.json that could not be read, kept before a save replaces it.
inline constexpr std::string_view unreadable_copy_prefix = "config.json.bad-";
// Followed by the Unix time in seconds: a config.kept.json that did not read, or one older than config.json, set aside
// at start so that no later start takes it and no save writes over it.
inline constexpr std::string_view unreadable_kept_copy_prefix = "config.kept.json.bad-";
inline constexpr std::string_view older_kept_copy_prefix = "config.kept.json.older-";

// Held while config.json (or one of its companions) in `data_dir` is written. Re-entrant, so that
// loading may save while it holds it, and a panic hook that loads on a thread which failed inside a
// save does not wait for itself.
std::unique_lock<std::recursive_mutex> lock_config_file(std::string_view data_dir);

// A fingerprint of the text config.json in a data folder holds as far as this process knows it: the text it last
// wrote there, or an unreadable text it has kept aside already. While the stored file still holds that text, a
// save replaces it without parsing it again.
struct WrittenConfig {
  std::size_t size = 0;
  std::size_t hash = 0;
  bool retired_widgets = false;  // whether it holds widgets of kinds no longer shown
};

// The fingerprint for `data_dir`, none before the first save; read and set only under lock_config_file.
std::optional<WrittenConfig>& last_written_config(std::string_view data_dir);

// Whether the next save must keep config.json in `data_dir` aside before it replaces it, whatever the file then
// holds: it could be neither read nor set aside at start (another program held it), so nothing says that it may go.
// Read and set only under lock_config_file.
bool& keep_stored_config(std::string_view data_dir);

// Whether config.json at `stored`, whose writes land at `destination`, is a link into a folder that is gone.
bool link_folder_is_gone(platform::Files& files, std::string_view stored, std::string_view destination);

// Whether the configuration this process holds carries what config.kept.json in `data_dir` holds (loaded from it or
// saved to it), so that a save through the link, once its folder is back, may remove it. Read and set only under
// lock_config_file.
bool& carries_kept_copy(std::string_view data_dir);

// Whether the configuration of `data_dir` goes to config.kept.json now: set by each save, and by a start that found the
// link's folder gone. Read and set only under lock_config_file.
bool& saves_beside_link(std::string_view data_dir);

// Writes `bytes` to `path` through a temporary twin unless `path` exists already; an existing file
// is left as it is. For the one-time copies of an old config.json.
core::Result<void> write_once(platform::Files& files, std::string_view path, std::string_view bytes);

}  // namespace orivane::config
