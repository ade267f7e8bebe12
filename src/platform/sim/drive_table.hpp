#pragma once
// The world's drive table and the mapping of Windows path texts onto host paths: an exact match per component
// first, then a match that ignores letter case, as Windows finds names.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/result.hpp"
#include "platform/drives.hpp"
#include "platform/sim/entries/drive_entry.hpp"
#include "platform/sim/host_io.hpp"

namespace orivane::platform::sim {

struct Drive {
  char letter = 'C';
  std::string folder;  // absolute host folder
  DriveKind kind = DriveKind::other;
  std::string label;
  bool medium = true;                        // false: a removable or optical drive without a disc or card
  std::optional<std::uint64_t> total, free;  // fixed figures instead of the host folder's file system
  bool recycle_bin = true;                   // false: what is deleted on the drive is gone for good
};

class DriveTable {
 public:
  // The world's drives, folders relative to `root` made absolute; a letter given twice keeps its first drive.
  DriveTable(const std::vector<DriveEntry>& entries, const std::filesystem::path& root);
  const std::vector<Drive>& drives() const { return m_drives; }
  const Drive* find(char letter) const;
  // The Windows path of a host path on some drive (the host-root drive last); none when it lies on no drive.
  std::optional<std::string> to_windows(const std::string& host_path) const;

 private:
  std::vector<Drive> m_drives;
};

struct ResolvedPath {
  std::string windows;  // normalised: drive letter in upper case, components in their stored case where found
  std::string host;
  Drive drive;
  bool exists = false;
  // Whether every existing component below the drive's folder was seen by lstat not to be a symbolic link: up
  // to the parent, and up to the final component. Such a path cannot lead out of its drive.
  bool link_free_to_parent = false;
  bool link_free = false;
  std::string parent_host() const;
};

// A name holding a character Windows refuses in file names (control characters, < > : " | ? *).
bool has_invalid_character(std::string_view name);
// A path component that names an entry as it is: not empty, "." or "..", without "/" or a refused character.
bool is_plain_component(std::string_view name);

// An existing folder as a path resolved to it, for paths below it.
struct ResolvedFolder {
  std::string windows;
  std::string host;
  bool link_free = false;  // as ResolvedPath::link_free
  // The folder held open, when it was listed: its entries are then looked up by their own name alone. Shared, so
  // that a reader still using it outlives the forgetting of the folder by another thread.
  std::shared_ptr<const Descriptor> handle;
};
// Existing folders by their drive's host folder and path text as given, while the caller only reads: a path in a
// known folder then costs one lookup of its own name instead of one for every component.
using ResolvedFolders = std::unordered_map<std::string, ResolvedFolder>;
// Calls `each` with every component below the drive's root of a path given as "X:\\" and plain components
// (trailing separators ignored); false, after some calls perhaps, when the path is not given that way.
template <typename Each>
bool each_plain_component(std::string_view windows_path, Each each) {
  if (windows_path.size() < 3 || windows_path[1] != ':' || windows_path[2] != '\\') return false;
  std::string_view rest = windows_path.substr(3);
  while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
  while (!rest.empty()) {
    const auto cut = rest.find('\\');
    const std::string_view part = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (!is_plain_component(part)) return false;
    each(part);
  }
  return true;
}
// The key in ResolvedFolders of a folder below a drive's root given as plain components ("C:\Users\user"); none
// for the root itself or a path that is not plain, whose key only resolution can tell.
std::optional<std::string> plain_folder_key(const Drive& drive, std::string_view windows_folder);

// Fails for a path on no drive (error_code::path_not_found) and for a component holding a character Windows
// refuses (error_code::invalid_name). "." and ".." are resolved as text, never above the drive's root. With
// `folders`, the path's folder is taken from there when known and added to it when it exists.
core::Result<ResolvedPath> resolve_path(const DriveTable& table, std::string_view windows_path,
                                        ResolvedFolders* folders = nullptr);

enum class FollowLinks { final_component, up_to_parent };
// Whether the drive's host folder is yet to be looked for, or was found a moment ago (in the same read batch).
enum class DriveFolder { unchecked, known_present };
// Fails with error_code::cant_resolve_filename when following links would leave the drive's folder.
core::Result<void> check_inside_drive(const ResolvedPath& path, FollowLinks follow,
                                      DriveFolder drive = DriveFolder::unchecked);

// The drive on which host paths reaching the program from outside lie, as Wine shows the host's root.
inline constexpr char outside_drive_letter = 'Z';

// The Windows path of a host path text reaching the program from outside: host paths lie on drive Z:.
std::string windows_path_from_outside(std::string_view text);

}  // namespace orivane::platform::sim
