#pragma once
// The file service of the simulated world: real host files in the drive folders, with the hidden and system
// attributes kept in the world's attribute store and the recycle bin a folder of the world.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

#include "platform/files.hpp"
#include "platform/sim/drive_table.hpp"
#include "platform/sim/host_io.hpp"
#include "platform/sim/world.hpp"

namespace orivane::platform::sim {

class SimFiles final : public Files {
 public:
  explicit SimFiles(std::shared_ptr<World> world) : m_world(std::move(world)) {}
  ~SimFiles() override;
  SimFiles(const SimFiles&) = delete;
  SimFiles& operator=(const SimFiles&) = delete;

  core::Result<std::vector<FileInfo>> list(std::string_view folder) override;
  core::Result<std::vector<FileInfo>> list_names(std::string_view folder) override;
  core::Result<FileInfo> info(std::string_view path) override;
  bool exists(std::string_view path) override;
  core::Result<std::string> canonical(std::string_view path) override;
  core::Result<std::string> link_target(std::string_view path) override;
  core::Result<std::string> read_file(std::string_view path) override;
  core::Result<void> write_file(std::string_view path, std::string_view bytes) override;
  core::Result<void> write_file_atomic(std::string_view path, std::string_view bytes,
                                       std::string_view temp_name) override;
  core::Result<void> replace_file(std::string_view path, std::string_view bytes) override;
  core::Result<void> rename(std::string_view from, std::string_view to, ExistingTarget existing) override;
  core::Result<void> copy_file(std::string_view from, std::string_view to, ExistingTarget existing) override;
  core::Result<void> create_folder(std::string_view path) override;
  core::Result<void> remove_file(std::string_view path) override;
  core::Result<void> remove_folder(std::string_view path) override;
  core::Result<void> recycle(std::string_view path) override;
  core::Result<void> set_attributes(std::string_view path, std::uint32_t attributes) override;
  std::string from_outside(std::string_view text) override;
  core::Result<std::string> to_outside(std::string_view path) override;
  std::string display_path(std::string_view path) override;
  std::string current_folder() override;
  void begin_read_batch() override;
  void end_read_batch() override;

  // The host path of a Windows path, for the other services of the world: resolved, checked to stay inside
  // its drive (following every link), and required to exist unless `must_exist` is false.
  enum class Presence { must_exist, may_be_missing };
  core::Result<ResolvedPath> host_path(std::string_view path, FollowLinks follow, Presence presence);
  // The drive table of the current state, rebuilt only when the state changed.
  std::shared_ptr<const DriveTable> drive_table();
  std::shared_ptr<const DriveTable> drive_table(std::shared_ptr<const World::Snapshot> snapshot);
  // Whether a folder held by the current read batch has an entry of exactly this name that is no link: the path
  // then resolves to itself, which one call on the folder tells. False says nothing; the caller resolves.
  bool names_held_entry(std::string_view path);

 private:
  enum class Detail { full, names };
  core::Result<void> write_through_twin(std::string_view path, std::string_view bytes, std::string_view temp_name,
                                        Durability durability);
  // resolve_path with the folders resolved during the current read batch.
  core::Result<ResolvedPath> resolve(std::string_view path);
  // After a rename or removal the folders resolved so far may lead elsewhere.
  void forget_resolved_folders();
  // The same under m_folders_lock.
  void clear_resolved_folders();
  // Whether the current read batch already found the drive's host folder present.
  bool drive_seen_in_batch(const std::string& drive_folder);
  // Within a read batch, keeps a listed folder open (a duplicate of `fd`) for reads of its entries.
  void hold_listed_folder(std::string_view folder, const ResolvedPath& resolved, int fd);
  // Opens an entry named exactly as stored, and no link, in a folder held by the current read batch; -1 when the
  // folder is not held or the name is not found that way (the caller then takes the usual way).
  int open_in_held_folder(std::string_view path, int flags);
  struct HeldEntry {
    std::shared_ptr<const Descriptor> folder;
    std::string name;
  };
  // The held folder of a path whose last component is plain, and that component; none when the folder is not held.
  std::optional<HeldEntry> held_entry(std::string_view path);
  // Lists the open folder (the descriptor is taken over), adding the attributes the world stores for it.
  core::Result<std::vector<FileInfo>> read_folder(int fd, std::string_view folder_windows,
                                                  const AttributeIndex& attributes, Detail detail);
  // A descriptor of the drive's host folder to open names beneath, kept while the service lives.
  int drive_folder_handle(const std::string& drive_folder);
  core::Result<void> remove_entry(std::string_view path, int (*remove)(const char*));
  // Whether the entry, or one inside it, is listed in the world's "held_open".
  bool held_open_within(std::string_view windows_path);
  // Keeps the attribute store in step with entries that moved or vanished.
  void move_attributes(const std::string& from_windows, const std::optional<std::string>& to_windows);
  // Changes the attribute store through its table; a store that does not read is the error.
  core::Result<void> edit_attributes(const std::function<void(AttributesEntry&)>& edit);

  std::shared_ptr<World> m_world;
  std::mutex m_drives_lock;
  std::shared_ptr<const World::Snapshot> m_drives_snapshot;  // the state m_drives was built from
  std::shared_ptr<const DriveTable> m_drives;
  std::map<std::string, int> m_drive_folders;  // host folder -> descriptor, under m_drives_lock
  std::mutex m_folders_lock;
  int m_read_batches = 0;              // under m_folders_lock
  ResolvedFolders m_resolved_folders;  // while m_read_batches > 0, under m_folders_lock
  // The held folder a path's folder text last led to, under m_folders_lock: a scan reads the entries of one
  // folder after another, so most reads find their folder here without building its key.
  struct LastHeld {
    std::string folder;  // as the path gave it
    std::shared_ptr<const Descriptor> handle;
  };
  LastHeld m_last_held;
  static constexpr std::size_t max_held_folders = 16;
  std::size_t m_held_folders = 0;                    // those of m_resolved_folders with a handle, likewise
  std::unordered_set<std::string> m_present_drives;  // drive folders found, likewise
};

}  // namespace orivane::platform::sim
