#include "scanner/refresh.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "scanner/organize.hpp"
#include "scanner/scan.hpp"
#include "spaces/spaces.hpp"
#include "windows_rules/icon_cache_name.hpp"

namespace orivane::scanner {

namespace {

// Brings a kept item in line with its scanned self, in place; true when anything it shows changed (its icon too).
bool settle_item(DesktopItem& kept, const DesktopItem& item, const CachedIcons& icons) {
  // Scanned items come without icons, so once the old icon is taken out the two compare on all else.
  std::optional<std::string> icon;
  if (kept.mtime == item.mtime) icon = std::exchange(kept.icon, std::nullopt);
  const bool icon_kept = icon.has_value();
  if (!icon) icon = icons.find(item);
  bool changed = icon && !icon_kept;
  if (kept != item) {
    kept = item;
    changed = true;
  }
  kept.icon = std::move(icon);
  return changed;
}

}  // namespace

CachedIcons::CachedIcons(platform::Files& files, std::string_view icons_dir) : m_icons_dir(icons_dir) {
  if (auto listed = files.list(icons_dir)) {
    for (const auto& entry : *listed) m_names.insert(core::to_lower(entry.name));
  }
}

std::optional<std::string> CachedIcons::find(const DesktopItem& item) const {
  if (m_names.empty()) return std::nullopt;
  std::string cached = windows_rules::icon_cache_name(m_icons_dir, item.id, item.mtime);
  if (!m_names.contains(core::to_lower(core::winpath::file_name(cached)))) return std::nullopt;
  return cached;
}

ScannedItems scan_active_folders(ScanCache& scan_cache, const spaces::ActiveFolders& active,
                                 platform::Platform& platform) {
  const auto folders = spaces::space_watch_folders(active, platform.known_folders);
  return scan_desktop(scan_cache, folders, spaces::space_drive_root(active), platform);
}

bool needs_cached_icons(const DesktopModel& model, const ScannedItems& scanned) {
  return !model.settled.still_holds(scanned, model.items, model.config) || model.settled.icons_missing();
}

RefreshResult apply_scan(const DesktopModel& model, const ScannedItems& scanned, const CachedIcons& icons,
                         const std::vector<MonitorInfo>& monitors) {
  RefreshResult result;
  const bool settled = model.settled.still_holds(scanned, model.items, model.config);
  if (settled && !model.settled.icons_missing()) {
    model.settled.carry_over(scanned);
    return result;
  }
  // An item left without an icon may find one the icon thread drew meanwhile.
  if (settled && icons.empty()) {
    model.settled.carry_over(scanned);
    return result;
  }

  // The kept items in the map's order, each found among the scanned ones by the scan's hash lookup; an unchanged
  // item is compared in place, never copied, freed or allocated again.
  std::size_t listed_again = 0;
  std::vector<const DesktopItem*> kept_without_icon;  // scanned items whose kept item has no icon
  for (auto kept = model.items.begin(); kept != model.items.end();) {
    const DesktopItem* item = scanned.find(kept->first);
    if (item == nullptr) {
      kept = model.items.erase(kept);
      result.items = ItemsChange::changed;
      continue;
    }
    ++listed_again;
    if (settle_item(kept->second, *item, icons)) result.items = ItemsChange::changed;
    if (!kept->second.icon) kept_without_icon.push_back(item);
    ++kept;
  }
  const auto for_each_scanned = [&scanned](const auto& visit) {
    for (const DesktopItem& item : scanned.shell_entries) visit(item);
    for (const DesktopItem* item : scanned.entries) visit(*item);
  };
  const auto request_icon = [&result](const DesktopItem& item) {
    result.icons.push_back({item.id, item.path, item.mtime});
  };
  // With every kept item drawn (a first scan among them), the new items' icons are asked for as they are
  // added, already in scan order.
  const bool request_while_adding = kept_without_icon.empty();
  std::vector<const DesktopItem*> new_to_request;  // otherwise, in scan order for the merge below
  const std::size_t scanned_count = scanned.shell_entries.size() + scanned.entries.size();
  if (listed_again < scanned_count) {
    if (request_while_adding) result.icons.reserve(scanned_count - listed_again);
    for_each_scanned([&](const DesktopItem& item) {
      const auto [kept, added] = model.items.try_emplace(item.id, item);
      if (!added) return;
      result.items = ItemsChange::changed;
      kept->second.icon = icons.find(item);
      if (kept->second.icon) return;
      if (request_while_adding) {
        request_icon(item);
      } else {
        new_to_request.push_back(&item);
      }
    });
  }
  // Each icon still missing on an unchanged desktop was asked for by the last refresh that changed something;
  // asking again for nothing new would copy every such item's id and path on each refresh. The rest are asked
  // for in scan order, which the new ones keep already.
  if (result.items == ItemsChange::changed && !request_while_adding) {
    std::sort(kept_without_icon.begin(), kept_without_icon.end());
    result.icons.reserve(kept_without_icon.size() + new_to_request.size());
    auto next_new = new_to_request.begin();
    for_each_scanned([&](const DesktopItem& item) {
      const bool is_new = next_new != new_to_request.end() && *next_new == &item;
      if (is_new) ++next_new;
      if (is_new || std::binary_search(kept_without_icon.begin(), kept_without_icon.end(), &item)) {
        request_icon(item);
      }
    });
  }
  // The items now hold exactly the scanned ids, so the scan's own lookups answer whether the fences need a run.
  const bool filed =
      model.config.initialized && fences_hold_exactly(model.config.fences, model.items.size(),
                                                      [&scanned](const std::string& id) { return scanned.find(id); });
  if (filed) {
    // An icon is missing when a kept item lacks one, or else when a new item's was just asked for.
    model.settled.settle(scanned, model.items, model.config, !kept_without_icon.empty() || !result.icons.empty());
  } else {
    model.settled.forget();
    const Organized organized = organize_fences(model.config, model.items, monitors, OrganizeRun::new_items);
    result.fences = organized.fences;
    result.desktop_full = organized.desktop_full;
  }
  return result;
}

}  // namespace orivane::scanner
