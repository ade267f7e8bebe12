#pragma once
// The desktop refresh on the model itself, in two halves: what is read from the disk and the shell (the active
// space's folders, their scan, the icon cache's names), which the application gathers without its main lock, and
// what is made of it (unchanged items keep their icons, the rest find cached ones, new items go into fences),
// which it applies under that lock (`state::refresh_desktop`), then marks the configuration dirty when the fences
// changed, queues the icon jobs and broadcasts; nothing here takes a lock or knows the application.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "config/records.hpp"
#include "platform/platform.hpp"
#include "scanner/desktop_item.hpp"
#include "scanner/icon_request.hpp"
#include "scanner/monitor_info.hpp"
#include "scanner/organize.hpp"
#include "scanner/scan_cache.hpp"
#include "scanner/settled_desktop.hpp"
#include "spaces/spaces.hpp"

namespace orivane::scanner {

// The parts of the live state a refresh changes, all under the application's main lock.
struct DesktopModel {
  config::Config& config;
  ItemMap& items;
  SettledDesktop& settled;
};

// The icons already drawn in the icon cache, listed once: one listing answers every item's question. Empty when
// the cache was not listed.
class CachedIcons {
 public:
  CachedIcons() = default;
  CachedIcons(platform::Files& files, std::string_view icons_dir);
  bool empty() const { return m_names.empty(); }
  std::optional<std::string> find(const DesktopItem& item) const;

 private:
  std::unordered_set<std::string> m_names;  // lower-cased
  std::string m_icons_dir;
};

// Scans the folders of `active` (asking the shell for the all-users desktop); the result lives as long as the
// cache is not used again. The caller's thread must have joined a COM apartment: the scan reads shortcuts.
ScannedItems scan_active_folders(ScanCache& scan_cache, const spaces::ActiveFolders& active,
                                 platform::Platform& platform);

// Whether bringing the model in line with `scanned` looks into the icon cache: not when the desktop is as the
// last refresh left it with every icon drawn.
bool needs_cached_icons(const DesktopModel& model, const ScannedItems& scanned);

enum class ItemsChange { none, changed };

struct RefreshResult {
  IconBatch icons;  // the items that still need an icon from the icon thread; empty when no item changed
  ItemsChange items = ItemsChange::none;     // whether an item came, went or changed (its icon too)
  FencesChange fences = FencesChange::none;  // whether the configuration changed
  bool desktop_full = false;                 // a new fence found no free spot even rolled up
};

// Brings the model in line with a scan of its active folders, finding icons in `icons` (listed when
// `needs_cached_icons` said so; an empty one otherwise), and files new items into fences.
RefreshResult apply_scan(const DesktopModel& model, const ScannedItems& scanned, const CachedIcons& icons,
                         const std::vector<MonitorInfo>& monitors);

}  // namespace orivane::scanner
