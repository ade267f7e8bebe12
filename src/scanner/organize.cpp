#include "scanner/organize.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <vector>

#include "classify/categories.hpp"
#include "core/id.hpp"
#include "core/text.hpp"
#include "scanner/placement.hpp"

namespace orivane::scanner {
namespace {

struct SortKey {
  int rank = 0;
  std::string name;  // lower-cased
  auto operator<=>(const SortKey&) const = default;
};

SortKey sort_key(std::string_view target_category, const DesktopItem& item) {
  return {classify::category_rank(target_category), core::to_lower(item.name)};
}

struct Group {
  std::string category;
  std::vector<std::string> ids;
};

// Unplaced items in sorted order, grouped by target category in order of first appearance.
std::vector<Group> unplaced_groups(const OrganizeContext& context, const config::Config& config, const ItemMap& items) {
  std::unordered_set<std::string_view> placed;
  for (const auto& fence : config.fences) placed.insert(fence.items.begin(), fence.items.end());
  struct Entry {
    std::string_view category;
    SortKey key;
    const DesktopItem* item;
  };
  std::vector<Entry> unplaced;
  unplaced.reserve(items.size());
  for (const auto& [id, item] : items) {
    if (placed.contains(id)) continue;
    const std::string_view category = fence_for_item(context, item);
    unplaced.push_back({category, sort_key(category, item), &item});
  }
  // Sorted through pointers: moving an entry with its two texts costs far more than moving its address.
  std::vector<const Entry*> sorted;
  sorted.reserve(unplaced.size());
  for (const Entry& entry : unplaced) sorted.push_back(&entry);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->key < b->key; });
  std::vector<Group> groups;
  for (const Entry* entry : sorted) {
    // Sorted by their category's rank first, items of one category mostly follow each other.
    auto group =
        !groups.empty() && groups.back().category == entry->category
            ? std::prev(groups.end())
            : std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.category == entry->category; });
    if (group == groups.end()) group = groups.insert(groups.end(), {std::string(entry->category), {}});
    group->ids.push_back(entry->item->id);
  }
  return groups;
}

// Appends the fences to `config`, on `monitor`, the program's to lay out; returns their ids.
std::vector<std::string> append_for_layout(config::Config& config, std::vector<config::Fence> fences,
                                           const MonitorInfo& monitor) {
  std::vector<std::string> ids;
  for (config::Fence& fence : fences) {
    fence.monitor = monitor.name;
    if (!fence.program_layout) fence.program_layout.emplace();
    ids.push_back(fence.id);
    config.fences.push_back(std::move(fence));
  }
  return ids;
}

// Refills every fence that stays and moves it to `placing`, to be laid out again; returns the groups that found no
// fence.
std::vector<Group> rebuild_fences(config::Config& config, std::vector<Group> groups,
                                  std::vector<config::Fence>& placing) {
  const auto group_of = [&](const std::optional<std::string>& category) {
    return std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return category == g.category; });
  };
  std::vector<config::Fence> kept = std::move(config.fences);
  std::erase_if(kept, [&](const config::Fence& f) { return f.category && group_of(f.category) == groups.end(); });
  std::stable_sort(kept.begin(), kept.end(), [](const config::Fence& a, const config::Fence& b) {
    return classify::fence_rank(a.category) < classify::fence_rank(b.category);
  });
  config.fences.clear();
  for (config::Fence& fence : kept) {
    if (const auto group = group_of(fence.category); group != groups.end()) {
      fence.items = std::move(group->ids);
      groups.erase(group);
    }
    placing.push_back(std::move(fence));
  }
  return groups;
}

config::Fence new_category_fence(Group group) {
  config::Fence fence = config::default_fence();
  fence.id = core::new_id("fence");
  fence.title = group.category == inbox_category ? std::string(inbox_title)
                                                 : std::string(classify::category_label(group.category));
  fence.category = group.category;
  fence.items = std::move(group.ids);
  return fence;
}

}  // namespace

bool fences_hold_exactly(const std::vector<config::Fence>& fences, std::size_t item_count,
                         const std::function<const DesktopItem*(const std::string&)>& find_item) {
  std::size_t held = 0;
  for (const auto& fence : fences) held += fence.items.size();
  if (held != item_count) return false;
  std::vector<const DesktopItem*> found_items;
  found_items.reserve(held);
  for (const auto& fence : fences) {
    for (const std::string& id : fence.items) {
      const DesktopItem* found = find_item(id);
      if (found == nullptr) return false;
      found_items.push_back(found);
    }
  }
  // Distinct entries show as distinct addresses.
  std::sort(found_items.begin(), found_items.end());
  return std::adjacent_find(found_items.begin(), found_items.end()) == found_items.end();
}

namespace {

// The same over the items map. A fence lists its items in about the map's order, so each lookup mostly finds
// the entry after the last one.
bool fences_hold_map_exactly(const std::vector<config::Fence>& fences, const ItemMap& items) {
  auto next = items.end();
  return fences_hold_exactly(fences, items.size(), [&](const std::string& id) -> const DesktopItem* {
    const auto found = next != items.end() && next->first == id ? next : items.find(id);
    if (found == items.end()) return nullptr;
    next = std::next(found);
    return &found->second;
  });
}

// Whether a fence of the program's is cut or rolled up for want of room.
bool gives_up_room(const std::vector<config::Fence>& fences) {
  return std::any_of(fences.begin(), fences.end(), [](const config::Fence& fence) {
    return fence.program_layout && (fence.program_layout->cut_for_room || fence.program_layout->rolled_up_for_room);
  });
}

}  // namespace

OrganizeContext organize_context(const config::Config& config, OrganizeRun run) {
  return {config.settings.auto_organize, config.learned, config.initialized, run};
}

std::string_view fence_for_item(const OrganizeContext& context, const DesktopItem& item) {
  if (!context.auto_organize && context.initialized && context.run != OrganizeRun::full) return inbox_category;
  if (const auto learned = context.learned.find(item.learn_key); learned != context.learned.end()) {
    return learned->second;
  }
  return item.category;
}

bool compare_items(const OrganizeContext& context, const DesktopItem& a, const DesktopItem& b) {
  return sort_key(fence_for_item(context, a), a) < sort_key(fence_for_item(context, b), b);
}

Organized organize_fences(config::Config& config, const ItemMap& items, const std::vector<MonitorInfo>& monitors,
                          OrganizeRun run) {
  const MonitorInfo* primary = primary_monitor(monitors);
  if (primary == nullptr) return {};
  if (run == OrganizeRun::new_items && config.initialized && fences_hold_map_exactly(config.fences, items)) {
    // Nothing to file; what was given up for room still takes it back, at a start as while running.
    if (!gives_up_room(config.fences)) return {};
    const LayoutOutcome laid = lay_out_monitors(config, monitors);
    return {laid.changed ? FencesChange::changed : FencesChange::none, laid.desktop_full};
  }
  bool changed = run == OrganizeRun::full || !config.initialized;
  for (auto& fence : config.fences) {
    if (run == OrganizeRun::full) fence.items.clear();
    changed |= std::erase_if(fence.items, [&](const std::string& id) { return !items.contains(id); }) > 0;
  }
  std::vector<Group> groups = unplaced_groups(organize_context(config, run), config, items);
  changed |= !groups.empty();
  // Laid out together, so that they share the room.
  std::vector<config::Fence> placing;
  if (run == OrganizeRun::full) groups = rebuild_fences(config, std::move(groups), placing);
  for (Group& group : groups) {
    const auto fence = std::find_if(config.fences.begin(), config.fences.end(),
                                    [&](const config::Fence& f) { return f.category == group.category; });
    if (fence != config.fences.end()) {
      fence->items.insert(fence->items.end(), std::make_move_iterator(group.ids.begin()),
                          std::make_move_iterator(group.ids.end()));
    } else {
      placing.push_back(new_category_fence(std::move(group)));
    }
  }
  // Copied: the monitor list may be the caller's only copy, and fences are placed while it is read.
  const MonitorInfo monitor = *primary;
  LayoutChange layout{run == OrganizeRun::full, append_for_layout(config, std::move(placing), monitor), std::nullopt};
  const LayoutOutcome laid = lay_out_monitors(config, monitors, layout);
  config.initialized = true;
  return {changed || laid.changed ? FencesChange::changed : FencesChange::none, laid.desktop_full};
}

}  // namespace orivane::scanner
