#pragma once
// The desktop scan: lists the shown shell entries, the folders of the current space and, when the space
// asks for it, the top level of its drive, and turns every entry into a classified DesktopItem. An entry
// whose last-write time did not change since the previous scan is taken as the scan cache holds it instead
// of being read and classified again. The scan never fails: what cannot be read is left out or left empty.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "scanner/desktop_item.hpp"
#include "scanner/scan_cache.hpp"

namespace orivane::scanner {

// The shell entries the desktop shows, in table order, as the user's desktop icon settings say: an entry
// with a value of 0 under HideDesktopIcons\NewStartPanel is shown, another value hides it, and without a
// value only the Recycle Bin shows.
std::vector<ShellEntry> shown_namespace_items(platform::Registry& registry);

// The items of one scan: the shown shell entries, made afresh, then the file-system entries, which are the
// scan cache's own (an unchanged desktop copies none of them) and stay valid until the cache is next used.
struct ScannedItems {
  std::vector<DesktopItem> shell_entries;
  std::vector<const DesktopItem*> entries;
  const ScanCache::Entries* cached = nullptr;  // the cache's entries of this scan, by id
  std::uint64_t scan = 0;                      // this scan's number in the cache
  // Whether an entry was read anew, came or went since the previous scan of these folders.
  bool entries_changed = false;

  // The scanned item of an id, or null: a hash lookup, where the items map compares the id along its depth.
  const DesktopItem* find(const std::string& id) const;
};

// Items in scan order: shell entries, then each folder's entries, then the drive root's (minus the
// space's own folder, system folders and dot folders). Ids are unique (the first listing wins); the cache
// keeps, for this set of folders, exactly the entries of this result. Icons are left absent.
ScannedItems scan_desktop(ScanCache& scan_cache, std::span<const std::string> folders,
                          const std::optional<std::string>& drive_root, platform::Platform& platform);

}  // namespace orivane::scanner
