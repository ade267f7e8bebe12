#pragma once
// What a refresh that found the items and fences in line with its scan leaves for the next one. The watcher
// refreshes after every burst of changes, most of which touch nothing shown; when the next scan read nothing
// anew and the items and fences are as that refresh left them, there is nothing to bring in line, and walking
// every item and fence entry again would cost about as much as the listing itself. Outside the refresh only
// the icon thread changes items, and only their icons, which a refresh keeps anyway.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/records.hpp"
#include "scanner/desktop_item.hpp"
#include "scanner/scan.hpp"

namespace orivane::scanner {

class SettledDesktop {
 public:
  // Whether `scanned`, the scan that follows the settled one, found the desktop as it was then: the same
  // folders, no entry read anew, come or gone, the same shell entries, the same item map of as many items and
  // fences listing the same ids. `icons_missing` then tells whether items were left without an icon.
  bool still_holds(const ScannedItems& scanned, const ItemMap& items, const config::Config& config) const;
  bool icons_missing() const { return m_icons_missing; }

  // Records the state a refresh left after bringing the items in line with `scanned` and finding every item
  // filed exactly once.
  void settle(const ScannedItems& scanned, const ItemMap& items, const config::Config& config, bool icons_missing);
  // The next scan follows this one, which changed nothing.
  void carry_over(const ScannedItems& scanned) { m_scan = scanned.scan; }
  void forget() { m_items = nullptr; }

 private:
  std::uint64_t m_scan = 0;
  const ScanCache::Entries* m_entries = nullptr;
  const ItemMap* m_items = nullptr;
  std::size_t m_item_count = 0;
  std::vector<DesktopItem> m_shell_entries;
  std::vector<std::vector<std::string>> m_fence_items;
  bool m_icons_missing = false;
};

}  // namespace orivane::scanner
