/*
 * Compares a new scan with the snapshot the last settled refresh left, by addresses, counts, scan
 * number and id lists.
 */
#include "scanner/settled_desktop.hpp"

#include <algorithm>

namespace orivane::scanner {

bool SettledDesktop::still_holds(const ScannedItems& scanned, const ItemMap& items,
                                 const config::Config& config) const {
  // The scan number must be exactly one higher: after settling on scan 7 only scan 8 passes,
  // because entries_changed covers just the step from the previous scan. After forget() the item
  // map is null, so nothing matches.
  if (m_items != &items || items.size() != m_item_count || scanned.scan != m_scan + 1 || scanned.cached != m_entries ||
      scanned.entries_changed || scanned.shell_entries != m_shell_entries || !config.initialized ||
      config.fences.size() != m_fence_items.size()) {
    return false;
  }
  // This form of std::equal has no end for its second range and relies on the size test above.
  return std::equal(config.fences.begin(), config.fences.end(), m_fence_items.begin(),
                    [](const config::Fence& fence, const std::vector<std::string>& ids) { return fence.items == ids; });
}

void SettledDesktop::settle(const ScannedItems& scanned, const ItemMap& items, const config::Config& config,
                            bool icons_missing) {
  m_scan = scanned.scan;
  m_entries = scanned.cached;
  m_items = &items;
  m_item_count = items.size();
  m_shell_entries = scanned.shell_entries;
  // Assigned fence by fence: the lists of a refresh that changed little reuse the memory they had.
  m_fence_items.resize(config.fences.size());
  for (std::size_t i = 0; i < config.fences.size(); ++i) m_fence_items[i] = config.fences[i].items;
  m_icons_missing = icons_missing;
}

}  // namespace orivane::scanner
