/*
 * Keeps one slot of save state per data folder until the process ends, and hands out its lock and
 * references to its fields. The registry mutex guards just the map; a slot's fields rely on the
 * caller holding lock_config_file.
 */
#include "config/files.hpp"

#include <map>
#include <memory>

#include "core/winpath.hpp"

namespace orivane::config {

namespace {

// What this process keeps per data folder: the writers' lock and the last text it wrote there.
struct ConfigFileSlot {
  std::recursive_mutex lock;
  std::optional<WrittenConfig> written;
  bool keep_stored = false;
  bool carries_kept_copy = false;
  bool saves_beside_link = false;
};

ConfigFileSlot& slot_of(std::string_view data_dir) {
  static std::mutex registry_mutex;
  static std::map<std::string, std::unique_ptr<ConfigFileSlot>> slots;
  const std::scoped_lock registry(registry_mutex);
  // Trailing separators are trimmed, so a folder named with or without one shares a slot. No slot
  // is erased, so references given out stay valid.
  auto& slot = slots[core::winpath::path_id(core::winpath::trim_trailing_separators(data_dir))];
  if (!slot) slot = std::make_unique<ConfigFileSlot>();
  return *slot;
}

}  // namespace

std::unique_lock<std::recursive_mutex> lock_config_file(std::string_view data_dir) {
  return std::unique_lock(slot_of(data_dir).lock);
}

std::optional<WrittenConfig>& last_written_config(std::string_view data_dir) { return slot_of(data_dir).written; }

bool& keep_stored_config(std::string_view data_dir) { return slot_of(data_dir).keep_stored; }

bool link_folder_is_gone(platform::Files& files, std::string_view stored, std::string_view destination) {
  // A path that is its own destination gives false without a disk check; so does a link whose
  // target is missing while the target's folder exists.
  return destination != stored && !files.exists(core::winpath::parent(destination));
}

bool& carries_kept_copy(std::string_view data_dir) { return slot_of(data_dir).carries_kept_copy; }

bool& saves_beside_link(std::string_view data_dir) { return slot_of(data_dir).saves_beside_link; }

core::Result<void> write_once(platform::Files& files, std::string_view path, std::string_view bytes) {
  if (files.exists(path)) return core::ok();
  return files.write_file_atomic(path, bytes, "");
}

}  // namespace orivane::config
