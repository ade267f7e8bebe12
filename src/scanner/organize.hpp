#pragma once
// Fence organisation: keeps the active space's fences in step with the desktop items. Ids of vanished
// items leave their fences; every item no fence holds goes to the fence of its target category (made and
// placed when missing); a full run empties and refills every fence and lays them all out again. The
// user's taught categories (`learned`) win over the classifier's, and with automatic organisation off new
// items collect in the "inbox" fence.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/records.hpp"
#include "scanner/desktop_item.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::scanner {

// The category of the fence that collects new items while automatic organisation is off.
inline constexpr std::string_view inbox_category = "inbox";
inline constexpr std::string_view inbox_title = "新文件";

enum class OrganizeRun { new_items, full };

struct OrganizeContext {
  bool auto_organize = true;
  const std::map<std::string, std::string>& learned;
  bool initialized = false;
  OrganizeRun run = OrganizeRun::new_items;
};

OrganizeContext organize_context(const config::Config& config, OrganizeRun run);

// The category key of the fence the item belongs in; it lives as long as the context's learned map and the item.
std::string_view fence_for_item(const OrganizeContext& context, const DesktopItem& item);

// Items sort by the rank of their target category, then by lower-cased name (UTF-8 byte order).
bool compare_items(const OrganizeContext& context, const DesktopItem& a, const DesktopItem& b);

enum class FencesChange { none, changed };

// What an organise did: whether the fences changed, and whether a fence found no free spot even rolled up.
struct Organized {
  FencesChange fences = FencesChange::none;
  bool desktop_full = false;
};

// Whether the fences hold each of `item_count` items exactly once and nothing else, when a run for new items has
// nothing to do; `find_item` gives the item of an id, the same address each time, or null for none.
bool fences_hold_exactly(const std::vector<config::Fence>& fences, std::size_t item_count,
                         const std::function<const DesktopItem*(const std::string&)>& find_item);

// Changes the fences of `config` and sets its `initialized`; an empty monitor list changes nothing. When it
// reports a change, the caller marks the configuration dirty; either way it broadcasts the state (the items
// themselves may have changed).
Organized organize_fences(config::Config& config, const ItemMap& items, const std::vector<MonitorInfo>& monitors,
                          OrganizeRun run);

}  // namespace orivane::scanner
