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
  IconBatch batch;
  const auto folders = spaces::space_watch_folders(model.config, platform.known_folders);
  const auto drive_root = spaces::space_drive_root(model.config);
  std::vector<DesktopItem> scanned = scan_desktop(model.scan_cache, folders, drive_root, platform);

  const auto cached_icons = cached_icon_names(platform.files, icons_dir);
  // The items are updated in place, so that an unchanged desktop neither frees nor allocates them again.
  {
    std::unordered_set<std::string_view> scanned_ids;  // views into `scanned`, dropped before it is moved from
    scanned_ids.reserve(scanned.size());
    for (const DesktopItem& item : scanned) scanned_ids.insert(item.id);
    std::erase_if(model.items, [&](const auto& entry) { return !scanned_ids.contains(entry.first); });
  }
  for (DesktopItem& item : scanned) {
    auto [slot, inserted] = model.items.try_emplace(item.id);
    DesktopItem& entry = slot->second;
    // Scanned items come without icons, so once the old icon is taken out the two compare on all else.
    std::optional<std::string> icon;
    if (!inserted && entry.mtime == item.mtime) icon = std::exchange(entry.icon, std::nullopt);
    if (!icon && !cached_icons.empty()) {
      std::string cached = win::icon_cache_name(icons_dir, item.id, item.mtime);
      if (cached_icons.contains(core::to_lower(core::winpath::file_name(cached)))) icon = std::move(cached);
    }
    if (!icon) batch.push_back({item.id, item.path, item.mtime});
    if (inserted || entry != item) entry = std::move(item);
    entry.icon = std::move(icon);
  }
  const FencesChange fences = organize_fences(model.config, model.items, monitors, OrganizeRun::new_items);
  return {std::move(batch), fences};
}

}  // namespace orivane::scanner
