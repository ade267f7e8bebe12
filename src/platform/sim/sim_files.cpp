/*
 * Carries out file operations on Windows paths against host folders that stand for drives. Most
 * operations first turn the path into a checked host path through host_path, then make the system
 * call, and after a rename or removal drop cached folders and move or delete the stored
 * attributes. Attributes and the recycle bin's records live in the world's state, not on the host.
 * Between begin_read_batch and end_read_batch, resolved folders and some open folder handles are
 * kept, which gives reads a shortcut. Shortcuts that do not apply fall back to the full
 * resolution.
 */
#include "platform/sim/sim_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/sim/exact_open.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/sim/host_io.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

namespace json = boost::json;
using core::winpath::path_id;

// Both parts are added before the cast to the clock's tick, so the fraction is kept as far as the
// clock can hold it: 5 s and 250000000 ns give 5.25 s after the epoch.
std::chrono::system_clock::time_point to_time_point(const timespec& t) {
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

// Describes an entry from its lstat record; `target_is_directory` tells what a link stands for.
FileInfo describe(std::string name, const struct stat& info, bool target_is_directory) {
  FileInfo out;
  // A name that is not valid UTF-8 is repaired for display and may then differ from the bytes
  // stored on the host.
  out.name = core::is_valid_utf8(name) ? std::move(name) : core::sanitize_utf8(name);
  out.size = static_cast<std::uint64_t>(info.st_size);
  out.last_write = to_time_point(info.st_mtim);
  if (S_ISLNK(info.st_mode)) {
    // A link to a folder carries both the reparse and the directory attribute; a link to a file,
    // or one that leads nowhere, carries the reparse attribute alone.
    out.attributes = file_attribute::reparse_point | (target_is_directory ? file_attribute::directory : 0);
    out.reparse_tag = reparse_tag::symlink;
    out.size = 0;
  } else if (S_ISDIR(info.st_mode)) {
    out.attributes = file_attribute::directory;
    out.size = 0;
  } else {
    out.attributes = file_attribute::archive;
  }
  return out;
}

// The flags of 0 make fstatat follow the link. A broken link fails the call and counts as not a
// folder.
bool link_target_is_directory(int folder_fd, const char* name) {
  struct stat target {};
  return ::fstatat(folder_fd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

// Gives a path its words, in place when it has some already, as a JSON object's key keeps its place.
void put_attributes(AttributesEntry& store, const std::string& key, AttributeWords words) {
  const auto found = std::find_if(store.begin(), store.end(), [&](const auto& stored) { return stored.first == key; });
  if (found != store.end()) {
    found->second = std::move(words);
  } else {
    store.emplace_back(key, std::move(words));
  }
}

std::string stored_windows_name(const ResolvedPath& path) {
  return std::string(core::winpath::file_name(path.windows));
}

// The world state each read batch of this thread holds, innermost last: a scan asks about the world for every
// entry, and the state file need not be looked at again while nothing is changed.
thread_local std::vector<std::shared_ptr<const void>> t_batch_holds;

}  // namespace

std::shared_ptr<const DriveTable> SimFiles::drive_table() { return drive_table(m_world->snapshot()); }

std::shared_ptr<const DriveTable> SimFiles::drive_table(std::shared_ptr<const World::Snapshot> snapshot) {
  std::lock_guard guard(m_drives_lock);
  // Snapshots are compared by address. Keeping the last one alive in m_drives_snapshot ensures
  // that a new snapshot cannot get the same address and pass for it. Callers share the table they
  // were given, so replacing it here does not disturb them.
  if (snapshot != m_drives_snapshot) {
    m_drives = std::make_shared<const DriveTable>(snapshot->entries.drives, m_world->root());
    m_drives_snapshot = std::move(snapshot);
  }
  return m_drives;
}

// The table is fetched before m_folders_lock is taken, so the two locks are not nested. Outside a
// batch the lock is released and nothing is cached; inside one it is held for the whole
// resolution, because resolve_path works on the shared cache.
core::Result<ResolvedPath> SimFiles::resolve(std::string_view path) {
  const auto table = drive_table();
  std::unique_lock guard(m_folders_lock);
  if (m_read_batches == 0) {
    guard.unlock();
    return resolve_path(*table, path);
  }
  return resolve_path(*table, path, &m_resolved_folders);
}

// The held state belongs to the calling thread, while the batch count and the folder cache are
// shared by all threads. Each begin therefore needs its end on the same thread.
void SimFiles::begin_read_batch() {
  t_batch_holds.push_back(m_world->hold_state());
  std::lock_guard guard(m_folders_lock);
  ++m_read_batches;
}

void SimFiles::end_read_batch() {
  t_batch_holds.pop_back();
  std::lock_guard guard(m_folders_lock);
  // Only the end of the last open batch empties the cache; another thread's batch may still be
  // relying on it.
  if (--m_read_batches == 0) clear_resolved_folders();
}

void SimFiles::forget_resolved_folders() {
  std::lock_guard guard(m_folders_lock);
  clear_resolved_folders();
}

// The caller must hold m_folders_lock. The four members are cleared together: m_last_held would
// otherwise go on answering for a forgotten folder, and a stale m_held_folders would keep new ones
// from being held. A HeldEntry in use keeps its own share of the folder handle.
void SimFiles::clear_resolved_folders() {
  m_resolved_folders.clear();
  m_last_held = {};
  m_held_folders = 0;
  m_present_drives.clear();
}

bool SimFiles::drive_seen_in_batch(const std::string& drive_folder) {
  std::lock_guard guard(m_folders_lock);
  return m_present_drives.contains(drive_folder);
}

// The way from a Windows path to a host path that operations may act on: resolved, checked to lie
// inside its drive, and, if asked, present. Callers that act on a link itself pass up_to_parent;
// those that want what it leads to pass final_component.
core::Result<ResolvedPath> SimFiles::host_path(std::string_view path, FollowLinks follow, Presence presence) {
  auto resolved = resolve(path);
  if (!resolved) return resolved.error();
  // A drive's folder found once in a read batch stays there until the batch ends.
  const DriveFolder drive_folder =
      drive_seen_in_batch(resolved->drive.folder) ? DriveFolder::known_present : DriveFolder::unchecked;
  if (auto inside = check_inside_drive(*resolved, follow, drive_folder); !inside) return inside.error();
  if (drive_folder == DriveFolder::unchecked) {
    // The drive is noted only after the check has succeeded, and the batch count is read under the
    // lock, since the last batch may have ended on another thread in the meantime.
    std::lock_guard guard(m_folders_lock);
    if (m_read_batches > 0) m_present_drives.insert(resolved->drive.folder);
  }
  if (presence == Presence::must_exist && !resolved->exists) return host_error(ENOENT);
  return resolved;
}

core::Result<std::vector<FileInfo>> SimFiles::list(std::string_view folder) {
  auto resolved = host_path(folder, FollowLinks::final_component, Presence::must_exist);
  if (!resolved) return resolved.error();
  const int fd = ::open(resolved->host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_host_error();
  // Must come before read_folder, which closes the descriptor.
  hold_listed_folder(folder, *resolved, fd);
  return read_folder(fd, resolved->windows, m_world->entries()->attribute_index, Detail::full);
}

void SimFiles::hold_listed_folder(std::string_view folder, const ResolvedPath& resolved, int fd) {
  // Behind a link the long way checks where each entry leads.
  if (!resolved.link_free) return;
  // Outside a batch nothing would ever clear the handle again, so none is kept.
  std::lock_guard guard(m_folders_lock);
  if (m_read_batches == 0) return;
  // A few at most, the first listed: a scan lists the folders whose entries it reads before it looks into the
  // subfolders among those, and a desktop of thousands of folders must not hold thousands of descriptors.
  if (m_held_folders == max_held_folders) return;
  const auto key = plain_folder_key(resolved.drive, folder);
  if (!key) return;
  if (const auto known = m_resolved_folders.find(*key); known != m_resolved_folders.end() && known->second.handle) {
    return;
  }
  // A duplicate, because read_folder closes the original. The two share a read position, but
  // looking up names relative to the folder does not use it. If duplication fails, only the
  // shortcut is lost.
  const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (held < 0) return;
  // The folder may already be cached without a handle; that record is replaced by one that has it.
  m_resolved_folders.insert_or_assign(
      *key, ResolvedFolder{resolved.windows, resolved.host, true, std::make_shared<const Descriptor>(held)});
  ++m_held_folders;
}

// Splits C:\Docs\a.txt into the folder C:\Docs and the name a.txt, and looks for an open handle of
// that folder. Nothing is returned when the path has no backslash, when its last component is not
// plain, or when the folder is not held; callers then go the long way.
std::optional<SimFiles::HeldEntry> SimFiles::held_entry(std::string_view path) {
  const auto cut = path.rfind('\\');
  if (cut == std::string_view::npos || !is_plain_component(path.substr(cut + 1))) return std::nullopt;
  const std::string_view folder = path.substr(0, cut);
  std::string name(path.substr(cut + 1));
  {
    // The folder of the previous hit is compared by its exact spelling, which spares a run of
    // reads from one folder the drive and key lookups. The block releases the lock before
    // drive_table takes its own.
    std::lock_guard guard(m_folders_lock);
    if (m_last_held.handle && m_last_held.folder == folder) return HeldEntry{m_last_held.handle, std::move(name)};
  }
  const auto letter = core::winpath::drive_letter(path);
  if (!letter) return std::nullopt;
  const auto table = drive_table();
  const Drive* drive = table->find(*letter);
  const auto key = drive != nullptr ? plain_folder_key(*drive, folder) : std::nullopt;
  if (!key) return std::nullopt;
  std::lock_guard guard(m_folders_lock);  // no folder is held outside a read batch
  const auto found = m_resolved_folders.find(*key);
  if (found == m_resolved_folders.end() || !found->second.handle) return std::nullopt;
  m_last_held = {std::string(folder), found->second.handle};
  return HeldEntry{found->second.handle, std::move(name)};
}

int SimFiles::open_in_held_folder(std::string_view path, int flags) {
  const auto held = held_entry(path);
  // The name as stored and no link, as open_exact demands of every component.
  return held ? ::openat(held->folder->get(), held->name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC) : -1;
}

// False does not prove that the entry is missing: it is also the answer when the folder is not
// held or when the name is a link.
bool SimFiles::names_held_entry(std::string_view path) {
  const auto held = held_entry(path);
  struct stat info {};
  return held && ::fstatat(held->folder->get(), held->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         !S_ISLNK(info.st_mode);
}

core::Result<std::vector<FileInfo>> SimFiles::list_names(std::string_view folder) {
  // One snapshot serves both the drive table and the attributes, so the listing cannot mix two
  // states of the world.
  const auto current = m_world->snapshot();
  // Most folders of a walk are named exactly as stored and lie on no link: the kernel checks that in one call.
  if (const auto letter = core::winpath::drive_letter(folder)) {
    const auto table = drive_table(current);
    if (const Drive* drive = table->find(*letter)) {
      // Any failure here, be it another letter case, a link or a missing folder, falls through to
      // the full resolution, which finds the folder or reports the error.
      if (const int fd = open_exact(drive_folder_handle(drive->folder), folder, O_RDONLY | O_DIRECTORY); fd >= 0) {
        return read_folder(fd, folder, current->entries.attribute_index, Detail::names);
      }
    }
  }
  auto resolved = host_path(folder, FollowLinks::final_component, Presence::must_exist);
  if (!resolved) return resolved.error();
  const int fd = ::open(resolved->host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_host_error();
  return read_folder(fd, resolved->windows, current->entries.attribute_index, Detail::names);
}

// Handles are opened once per drive folder and kept until the destructor closes them. A failed
// open is not remembered, so the next call tries again. O_PATH is enough because the handle is
// only a starting point for opening paths below it.
int SimFiles::drive_folder_handle(const std::string& drive_folder) {
  std::lock_guard guard(m_drives_lock);
  const auto found = m_drive_folders.find(drive_folder);
  if (found != m_drive_folders.end()) return found->second;
  const int fd = ::open(drive_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) m_drive_folders.emplace(drive_folder, fd);
  return fd;
}

SimFiles::~SimFiles() {
  for (const auto& [folder, fd] : m_drive_folders) ::close(fd);
}

// Takes over the descriptor and closes it on success and failure alike. With Detail::names, files
// and folders are described from the directory record alone, so their size and time stay unset;
// links and entries of unknown type still need a stat call.
core::Result<std::vector<FileInfo>> SimFiles::read_folder(int fd, std::string_view folder_windows,
                                                          const AttributeIndex& attributes, Detail detail) {
  // Attributes stored for entries of this folder, by lower-cased name.
  const AttributeIndex::Names* stored =
      attributes.empty() ? nullptr
                         : attributes.in_folder(path_id(core::winpath::trim_trailing_separators(folder_windows)));

  // The directory stream read straight, without the C library's stream and the calls it adds per folder.
  std::vector<FileInfo> entries;
  // On the stack, filled by the kernel and never cleared: a walk lists hundreds of thousands of folders.
  alignas(dirent64) std::array<char, 32768> buffer;
  struct stat info {};
  for (;;) {
    const ssize_t got = ::getdents64(fd, buffer.data(), buffer.size());
    if (got < 0) {
      // The error is taken before close, which could change errno.
      const auto error = last_host_error();
      ::close(fd);
      return error;
    }
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      // Records vary in length, so the step comes from the record itself. It is taken before the
      // checks below, as each "continue" would otherwise read the same record forever.
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if ((name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0')) continue;
      FileInfo described;
      if (detail == Detail::names && (entry->d_type == DT_DIR || entry->d_type == DT_REG)) {
        described.name = core::is_valid_utf8(name) ? std::string(name) : core::sanitize_utf8(name);
        described.attributes = entry->d_type == DT_DIR ? file_attribute::directory : file_attribute::archive;
      } else {
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished meanwhile
        const bool link_to_folder = S_ISLNK(info.st_mode) && link_target_is_directory(fd, name);
        described = describe(name, info, link_to_folder);
      }
      if (stored != nullptr) {
        if (const auto found = stored->find(core::to_lower(described.name)); found != stored->end()) {
          // Stored attributes are added to those found on the host, so an entry marked hidden in
          // the world remains a directory or an archive file.
          described.attributes |= found->second;
        }
      }
      entries.push_back(std::move(described));
    }
  }
  ::close(fd);
  return entries;
}

core::Result<FileInfo> SimFiles::info(std::string_view path) {
  auto resolved = host_path(path, FollowLinks::up_to_parent, Presence::must_exist);
  if (!resolved) return resolved.error();
  struct stat info {};
  if (::lstat(resolved->host.c_str(), &info) != 0) return last_host_error();
  struct stat target {};
  // lstat described the link itself; stat follows it to see whether it stands for a folder. A
  // broken link fails here and is described as a link to a file.
  const bool link_to_folder =
      S_ISLNK(info.st_mode) && ::stat(resolved->host.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
  FileInfo out = describe(stored_windows_name(*resolved), info, link_to_folder);
  out.attributes |= m_world->entries()->attribute_index.of(path_id(resolved->windows));
  return out;
}

// A path that cannot be resolved at all counts as absent; the reason is not reported.
bool SimFiles::exists(std::string_view path) {
  auto resolved = resolve(path);
  return resolved && resolved->exists;
}

core::Result<std::string> SimFiles::canonical(std::string_view path) {
  auto resolved = host_path(path, FollowLinks::final_component, Presence::must_exist);
  if (!resolved) return resolved.error();
  char buffer[PATH_MAX];
  // realpath follows the links in every component, so the result may lie on another drive than the
  // path given, or on none, which is an error.
  if (::realpath(resolved->host.c_str(), buffer) == nullptr) return last_host_error();
  auto windows = drive_table()->to_windows(buffer);
  if (!windows) return make_error(error_code::cant_resolve_filename, "the path leads out of every drive");
  return *windows;
}

core::Result<std::string> SimFiles::link_target(std::string_view path) {
  auto resolved = host_path(path, FollowLinks::up_to_parent, Presence::must_exist);
  if (!resolved) return resolved.error();
  // readlink writes no terminating zero, so the string below is built from the returned length.
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = ::readlink(resolved->host.c_str(), buffer.data(), buffer.size());
  if (length < 0) return last_host_error();
  std::string target(buffer.data(), static_cast<std::size_t>(length));
  // A relative target counts from the link's own folder: "../a.txt" in /w/c/docs becomes
  // /w/c/docs/../a.txt and, normalised, /w/c/a.txt. The normalising works on the text alone, so
  // the target need not exist.
  if (!target.starts_with('/')) target = resolved->parent_host() + "/" + target;
  auto windows = drive_table()->to_windows(std::filesystem::path(target).lexically_normal().string());
  if (!windows) return make_error(error_code::cant_resolve_filename, "the link leads out of every drive: " + target);
  return *windows;
}

// Tries three ways, the cheapest first. A shortcut that cannot open the file passes on to the next
// without reporting an error; the full resolution at the end copes with links and other letter
// case and gives the error for a missing file.
core::Result<std::string> SimFiles::read_file(std::string_view path) {
  // A scan reads the entries of the folders it listed: one name to look up in the folder held open.
  if (const int fd = open_in_held_folder(path, O_RDONLY); fd >= 0) return read_host_descriptor(fd);
  // Most files are read by the name they are stored under, on no link: the kernel checks that in one call.
  if (const auto letter = core::winpath::drive_letter(path)) {
    const auto table = drive_table();
    if (const Drive* drive = table->find(*letter)) {
      if (const int fd = open_exact(drive_folder_handle(drive->folder), path, O_RDONLY); fd >= 0) {
        return read_host_descriptor(fd);
      }
    }
  }
  auto resolved = host_path(path, FollowLinks::final_component, Presence::must_exist);
  if (!resolved) return resolved.error();
  return read_host_file(resolved->host);
}

// Follows a link at the end of the path, so the bytes go to its target; write_through_twin works
// on the path's own entry instead.
core::Result<void> SimFiles::write_file(std::string_view path, std::string_view bytes) {
  auto resolved = host_path(path, FollowLinks::final_component, Presence::may_be_missing);
  if (!resolved) return resolved.error();
  return write_host_file(resolved->host, bytes);
}

core::Result<void> SimFiles::write_file_atomic(std::string_view path, std::string_view bytes,
                                               std::string_view temp_name) {
  return write_through_twin(path, bytes, temp_name, Durability::disk);
}

core::Result<void> SimFiles::replace_file(std::string_view path, std::string_view bytes) {
  return write_through_twin(path, bytes, "", Durability::process);
}

// Without a temporary name, the twin of b.txt is b.txt.tmp in the same folder. The file itself may
// be missing.
core::Result<void> SimFiles::write_through_twin(std::string_view path, std::string_view bytes,
                                                std::string_view temp_name, Durability durability) {
  auto resolved = host_path(path, FollowLinks::up_to_parent, Presence::may_be_missing);
  if (!resolved) return resolved.error();
  const std::string twin_name =
      temp_name.empty() ? std::string(core::winpath::file_name(resolved->windows)) + ".tmp" : std::string(temp_name);
  auto twin = host_path(core::winpath::join(core::winpath::parent(resolved->windows), twin_name),
                        FollowLinks::up_to_parent, Presence::may_be_missing);
  if (!twin) return twin.error();
  // A temporary name with separators in it, or one like "..\x", could lead to another folder; the
  // resolved parents are compared to refuse that.
  if (twin->parent_host() != resolved->parent_host()) {
    return make_error(error_code::invalid_name, "the temporary twin must lie beside the file");
  }
  return write_host_file_atomic(resolved->host, twin->host, bytes, durability);
}

core::Result<void> SimFiles::rename(std::string_view from, std::string_view to, ExistingTarget existing) {
  auto source = host_path(from, FollowLinks::up_to_parent, Presence::must_exist);
  if (!source) return source.error();
  auto target = host_path(to, FollowLinks::up_to_parent, Presence::may_be_missing);
  if (!target) return target.error();
  // Different drives are refused even where the host could rename between their folders, because
  // the simulated drives stand for separate volumes.
  if (source->drive.letter != target->drive.letter) return host_error(EXDEV);

  // The literal new name in the target's folder, so that a change of letter case is kept.
  std::string destination =
      target->parent_host() + "/" + std::string(core::winpath::file_name(core::winpath::to_backslashes(to)));
  if (target->exists) {
    struct stat a {
    }, b{};
    // Device and inode tell whether both paths name one entry, as when a.txt is renamed to A.txt:
    // the target then "exists" only because it is the source, and must not count as a conflict.
    const bool same_entry = ::lstat(source->host.c_str(), &a) == 0 && ::lstat(target->host.c_str(), &b) == 0 &&
                            a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (!same_entry) {
      if (existing == ExistingTarget::fail) return host_error(EEXIST);
      // Another entry that is to be replaced keeps its stored spelling; the literal name could
      // differ in case and leave both files side by side.
      destination = target->host;
    } else if (destination == source->host) {
      return core::ok();
    }
  }
  // When no target was found, the kernel is told to refuse one that has appeared since the check.
  // The flag is left out when replacing is allowed and when only the letter case changes.
  const unsigned flags = existing == ExistingTarget::fail && !target->exists ? RENAME_NOREPLACE : 0;
  if (::renameat2(AT_FDCWD, source->host.c_str(), AT_FDCWD, destination.c_str(), flags) != 0) {
    return last_host_error();
  }
  forget_resolved_folders();
  flush_host_folder(target->parent_host());
  // The new key is built from the name finally used on the host, which may be the literal one or
  // that of the replaced entry.
  move_attributes(source->windows,
                  core::winpath::join(core::winpath::parent(target->windows), core::winpath::file_name(destination)));
  return core::ok();
}

core::Result<void> SimFiles::copy_file(std::string_view from, std::string_view to, ExistingTarget existing) {
  auto source = host_path(from, FollowLinks::final_component, Presence::must_exist);
  if (!source) return source.error();
  auto target = host_path(to, FollowLinks::final_component, Presence::may_be_missing);
  if (!target) return target.error();
  if (target->exists && existing == ExistingTarget::fail) return host_error(EEXIST);
  // The whole file is read into memory before the target is touched, so an unreadable source
  // leaves an existing target as it was.
  auto bytes = read_host_file(source->host);
  if (!bytes) return bytes.error();
  return write_host_file(target->host, *bytes);
}

// An existing folder, or a link to one, counts as success; any other entry of that name is an
// error. With only C:\a present, C:\a\b\c first creates C:\a\b through the recursion and then c.
core::Result<void> SimFiles::create_folder(std::string_view path) {
  auto resolved = host_path(path, FollowLinks::final_component, Presence::may_be_missing);
  if (!resolved) return resolved.error();
  if (resolved->exists) {
    struct stat info {};
    if (::stat(resolved->host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return core::ok();
    return host_error(EEXIST);
  }
  // Each missing component in turn, so that an existing one is matched whatever its case.
  const std::string parent = core::winpath::parent(resolved->windows);
  if (!parent.empty() && !exists(parent)) {
    if (auto made = create_folder(parent); !made) return made;
  }
  // Resolved anew, since the first resolution may date from before the parent was created.
  auto again = host_path(path, FollowLinks::up_to_parent, Presence::may_be_missing);
  if (!again) return again.error();
  // EEXIST is accepted because another process may have created the folder after the check above.
  if (::mkdir(again->host.c_str(), 0755) != 0 && errno != EEXIST) return last_host_error();
  return core::ok();
}

core::Result<void> SimFiles::remove_file(std::string_view path) { return remove_entry(path, ::unlink); }

core::Result<void> SimFiles::remove_folder(std::string_view path) { return remove_entry(path, ::rmdir); }

// Acts on a link itself, not its target. The cache and the stored attributes are touched only once
// the host has removed the entry, so a failure, such as rmdir on a folder with contents, leaves
// both intact.
core::Result<void> SimFiles::remove_entry(std::string_view path, int (*remove)(const char*)) {
  auto resolved = host_path(path, FollowLinks::up_to_parent, Presence::must_exist);
  if (!resolved) return resolved.error();
  if (held_open_within(resolved->windows)) return in_use_error();
  if (remove(resolved->host.c_str()) != 0) return last_host_error();
  forget_resolved_folders();
  move_attributes(resolved->windows, std::nullopt);
  return core::ok();
}

core::Result<void> SimFiles::recycle(std::string_view path) {
  auto resolved = host_path(path, FollowLinks::up_to_parent, Presence::must_exist);
  if (!resolved) return resolved.error();
  if (resolved->windows.size() <= 3) return make_error(error_code::access_denied, "a drive cannot be recycled");
  if (!resolved->drive.recycle_bin) {
    return make_error(error_code::not_recyclable, std::string(1, resolved->drive.letter) +
                                                      ": has no recycle bin: the entry would be deleted for good");
  }
  if (held_open_within(resolved->windows)) return in_use_error();
  static std::atomic<std::uint64_t> counter{0};
  // Process id, counter and time together give each recycled entry a folder of its own, so entries
  // of the same name do not meet in the bin and can keep their names.
  const std::string slot = std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
                           std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  const auto bin = m_world->root() / "recycle" / slot;
  std::error_code ec;
  std::filesystem::create_directories(bin, ec);
  if (ec) return host_error(ec.value());
  const std::string name(core::winpath::file_name(resolved->windows));
  const std::string in_bin = (bin / name).string();
  if (::rename(resolved->host.c_str(), in_bin.c_str()) != 0) {
    const auto error = last_host_error();
    // Deletes the slot folder only if it is empty, which it is as the move failed.
    std::filesystem::remove(bin, ec);
    return error;
  }
  forget_resolved_folders();
  const std::string original = resolved->windows;
  // Recorded relative to the world's root, with forward slashes, unlike the original path, which
  // stays in Windows form.
  const std::string stored = "recycle/" + slot + "/" + name;
  auto recorded = m_world->update([&](json::object& state) -> core::Result<void> {
    return append_world_record(state, "recycle_bin", RecycledEntry{original, stored});
  });
  if (!recorded) {
    // An entry the bin does not list could never be found again: it goes back where it was.
    if (::rename(in_bin.c_str(), resolved->host.c_str()) == 0) std::filesystem::remove(bin, ec);
    return recorded;
  }
  move_attributes(resolved->windows, std::nullopt);
  return core::ok();
}

// A folder holding an entry held open cannot be moved either, as on Windows.
bool SimFiles::held_open_within(std::string_view windows_path) {
  const std::string id = path_id(windows_path);
  const auto entries = m_world->entries();
  return std::any_of(entries->held_open.begin(), entries->held_open.end(), [&](const std::string& held) {
    // The entry itself or anything below it. The separator check keeps names that merely begin
    // alike apart: c:\docs covers c:\docs\a.txt but not c:\docs2\a.txt. The size check before it
    // keeps the index inside the string.
    return held == id || (held.starts_with(id) && held.size() > id.size() && held[id.size()] == '\\');
  });
}

core::Result<void> SimFiles::set_attributes(std::string_view path, std::uint32_t attributes) {
  auto resolved = host_path(path, FollowLinks::up_to_parent, Presence::must_exist);
  if (!resolved) return resolved.error();
  const std::string key = path_id(resolved->windows);
  const AttributeWords words = attribute_words(attributes);
  return edit_attributes([&](AttributesEntry& store) {
    // Without any words the record is removed, so the store does not fill up with empty ones.
    if (words.empty()) {
      std::erase_if(store, [&](const auto& stored) { return stored.first == key; });
    } else {
      put_attributes(store, key, words);
    }
  });
}

// Carries the attributes of an entry and of everything below it to a new path, or drops them when
// none is given. Called only after the host has made its change.
void SimFiles::move_attributes(const std::string& from_windows, const std::optional<std::string>& to_windows) {
  const std::string from_id = path_id(from_windows);
  const auto moves = [&](const auto& stored) { return core::winpath::is_within(stored.first, from_id); };
  const auto current = m_world->entries();
  // The usual case, in which nothing is stored for the entry, ends here without an update of the
  // world's state.
  if (std::none_of(current->attributes.begin(), current->attributes.end(), moves)) return;
  const std::string to_id = to_windows ? path_id(*to_windows) : std::string();
  // A failure leaves stale attributes behind, which only a later entry of the same name would inherit.
  (void)edit_attributes([&](AttributesEntry& store) {
    AttributesEntry moved;
    if (to_windows) {
      for (const auto& stored : store) {
        // Only the front of the key changes: moving c:\a to c:\b turns c:\a\x.txt into c:\b\x.txt.
        // For the entry itself the rest is empty.
        if (moves(stored)) moved.emplace_back(to_id + stored.first.substr(from_id.size()), stored.second);
      }
    }
    // The old keys are erased before the new ones are put in. If old and new key are the same, the
    // opposite order would erase what was just moved.
    std::erase_if(store, moves);
    for (auto& [key, words] : moved) put_attributes(store, key, std::move(words));
  });
}

// The edit gets the attributes as they stand inside the update, not from an earlier snapshot, so
// changes made in between are kept. If they cannot be read, the edit is not run and the state is
// not written.
core::Result<void> SimFiles::edit_attributes(const std::function<void(AttributesEntry&)>& edit) {
  return m_world->update([&](json::object& state) -> core::Result<void> {
    auto store = read_world_entry<AttributesEntry>(state, "attributes");
    if (!store) return store.error();
    edit(*store);
    state["attributes"] = core::json::write_value(*store);
    return core::ok();
  });
}

std::string SimFiles::from_outside(std::string_view text) { return windows_path_from_outside(text); }

// The entry may be missing, and a link at the end is not followed: the result is the place the
// path names, not where it leads.
core::Result<std::string> SimFiles::to_outside(std::string_view path) {
  auto resolved = host_path(path, FollowLinks::up_to_parent, Presence::may_be_missing);
  if (!resolved) return resolved.error();
  return std::move(resolved->host);
}

// A path on the host's drive came from outside, in the host's form; the simulated drives are the world's own.
std::string SimFiles::display_path(std::string_view path) {
  if (core::winpath::drive_letter(path) != outside_drive_letter) return std::string(path);
  auto host = to_outside(path);
  // If the path cannot be turned into the host's form, it is shown as it came, so the caller
  // always has something to display.
  return host ? *std::move(host) : std::string(path);
}

std::string SimFiles::current_folder() { return windows_path_from_outside("."); }

}  // namespace orivane::platform::sim
