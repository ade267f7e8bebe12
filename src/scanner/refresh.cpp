#include "scanner/refresh.hpp"

#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "scanner/organize.hpp"
#include "scanner/scan.hpp"
#include "spaces/spaces.hpp"
#include "win/icon_cache_name.hpp"

namespace orivane::scanner {

namespace {

// The lower-cased names in the icon cache: one listing answers every item's question at once.
std::unordered_set<std::string> cached_icon_names(platform::Files& files, std::string_view icons_dir) {
  std::unordered_set<std::string> names;
  if (auto listed = files.list(icons_dir)) {
    for (const auto& entry : *listed) names.insert(core::to_lower(entry.name));
  }
  return names;
}

}  // namespace

RefreshResult refresh_model(const DesktopModel& model, const std::vector<MonitorInfo>& monitors,
                            platform::Platform& platform, std::string_view icons_dir) {
  RefreshResult result;
  const auto folders = spaces::space_watch_folders(model.config, platform.known_folders);
  const auto drive_root = spaces::space_drive_root(model.config);
  const ScannedItems scanned = scan_desktop(model.scan_cache, folders, drive_root, platform);

  const auto cached_icons = cached_icon_names(platform.files, icons_dir);
  // The items are updated in place: an unchanged item is compared, never copied, freed or allocated again.
  const std::size_t known_before = model.items.size();
  std::size_t listed_again = 0;
  const auto update = [&](const DesktopItem& item) {
    auto found = model.items.find(item.id);
    const bool known = found != model.items.end();
    if (known) ++listed_again;
    // Scanned items come without icons, so once the old icon is taken out the two compare on all else.
    std::optional<std::string> icon;
    if (known && found->second.mtime == item.mtime) icon = std::exchange(found->second.icon, std::nullopt);
    const bool icon_kept = icon.has_value();
    if (!icon && !cached_icons.empty()) {
      std::string cached = win::icon_cache_name(icons_dir, item.id, item.mtime);
      if (cached_icons.contains(core::to_lower(core::winpath::file_name(cached)))) icon = std::move(cached);
    }
    if (!icon) result.icons.push_back({item.id, item.path, item.mtime});
    if (!known) {
      found = model.items.emplace(item.id, item).first;
      result.items = ItemsChange::changed;
    } else if (found->second != item) {
      found->second = item;
      result.items = ItemsChange::changed;
    }
    if (icon && !icon_kept) result.items = ItemsChange::changed;
    found->second.icon = std::move(icon);
  };
  for (const DesktopItem& item : scanned.shell_entries) update(item);
  for (const DesktopItem* item : scanned.entries) update(*item);
  if (listed_again < known_before) {
    std::unordered_set<std::string_view> scanned_ids;
    scanned_ids.reserve(scanned.shell_entries.size() + scanned.entries.size());
    for (const DesktopItem& item : scanned.shell_entries) scanned_ids.insert(item.id);
    for (const DesktopItem* item : scanned.entries) scanned_ids.insert(item->id);
    std::erase_if(model.items, [&](const auto& entry) { return !scanned_ids.contains(entry.first); });
    result.items = ItemsChange::changed;
  }
  result.fences = organize_fences(model.config, model.items, monitors, OrganizeRun::new_items);
  return result;
}

}  // namespace orivane::scanner
