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

void refresh_desktop(const DesktopContext& desktop) {
  lib::AppState& state = desktop.state;
  IconBatch batch;
  {
    std::lock_guard main_guard(state.main.mutex);
    lib::MainState& main = state.main.value;
    const auto folders = spaces::space_watch_folders(main.config, desktop.platform.known_folders);
    const auto drive_root = spaces::space_drive_root(main.config);
    std::vector<DesktopItem> scanned = scan_desktop(main.scan_cache, folders, drive_root, desktop.platform);

    const auto cached_icons = cached_icon_names(desktop.platform.files, state.icons_dir);
    // The items are updated in place, so that an unchanged desktop neither frees nor allocates them again.
    {
      std::unordered_set<std::string_view> scanned_ids;  // views into `scanned`, dropped before it is moved from
      scanned_ids.reserve(scanned.size());
      for (const DesktopItem& item : scanned) scanned_ids.insert(item.id);
      std::erase_if(main.items, [&](const auto& entry) { return !scanned_ids.contains(entry.first); });
    }
    for (DesktopItem& item : scanned) {
      auto [slot, inserted] = main.items.try_emplace(item.id);
      DesktopItem& entry = slot->second;
      // Scanned items come without icons, so once the old icon is taken out the two compare on all else.
      std::optional<std::string> icon;
      if (!inserted && entry.mtime == item.mtime) icon = std::exchange(entry.icon, std::nullopt);
      if (!icon && !cached_icons.empty()) {
        std::string cached = win::icon_cache_name(state.icons_dir, item.id, item.mtime);
        if (cached_icons.contains(core::to_lower(core::winpath::file_name(cached)))) icon = std::move(cached);
      }
      if (!icon) batch.push_back({item.id, item.path, item.mtime});
      if (inserted || entry != item) entry = std::move(item);
      entry.icon = std::move(icon);
    }

    std::vector<MonitorInfo> monitors;
    {
      std::lock_guard monitors_guard(state.monitors.mutex);
      monitors = state.monitors.value;
    }
    // An unchanged desktop leaves the configuration as it was: saving it again would rewrite the whole file.
    if (organize_fences(main.config, main.items, monitors, OrganizeRun::new_items) == FencesChange::changed) {
      state.dirty.store(true);
    }
    main.ready = true;
  }
  if (!batch.empty()) {
    std::lock_guard jobs_guard(state.icon_jobs.mutex);
    // A closed channel means the icon thread has ended; the icons then stay absent.
    if (state.icon_jobs.value) (void)state.icon_jobs.value->send(std::move(batch));
  }
  if (desktop.broadcast_state) desktop.broadcast_state();
}

}  // namespace orivane::scanner
