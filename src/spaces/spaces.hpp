#pragma once
// Spaces: which folders make up the desktop of the active space. A space is a folder the program treats as
// the desktop; the system space stands for the real Windows desktop. These functions only read the
// configuration (and the shell's all-users desktop), so the scan and the folder watcher agree on one list.
// Switching spaces, their recovery journal and their commands build on them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/records.hpp"
#include "platform/known_folders.hpp"

namespace orivane::spaces {

// The space whose id is `activeSpace`, else the first space.
const config::Space& current_space(const config::Config& config);

// What the current space's folders depend on in the configuration, copied out of it so that the shell is asked
// for the all-users desktop, and the folders are scanned, without the configuration's lock.
struct ActiveFolders {
  std::string space_id;
  std::string space_path;
  bool scan_drive = false;
  std::string system_desktop;
  bool operator==(const ActiveFolders&) const = default;
};
ActiveFolders active_folders(const config::Config& config);

// The folders of the current space's desktop, in scan order: for the system space `systemDesktop` and the
// all-users desktop (unless it cannot be read or is the same path); for any other space its folder alone.
// The folders need not exist. The drive root is never in the list (see space_drive_root).
std::vector<std::string> space_watch_folders(const ActiveFolders& active, platform::KnownFolders& known_folders);

// The drive root shown with the current space ("D:\" for the folder D:\Work, the letter's case kept): only
// for a space other than the system space that asks for it and whose folder lies below a drive root.
std::optional<std::string> space_drive_root(const ActiveFolders& active);

// True when both texts name the same path component by component: separators may differ or repeat and
// "." components are ignored, but letter case counts.
bool same_path(std::string_view a, std::string_view b);

}  // namespace orivane::spaces
