#pragma once
// The state snapshot: everything a page shows, built whole from AppState on every change and sent as the
// event "state" (and as the answer of get_state), so pages never merge differences.

#include <string>
#include <vector>

#include "app/app_state.hpp"
#include "app/snapshot/wallpaper_copy.hpp"
#include "config/records.hpp"
#include "platform/platform.hpp"
#include "scanner/desktop_item.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::app {

struct StateSnapshot {
  config::Config config;                    // spaces without their fences; top-level pins with `missing` recomputed
  std::vector<scanner::DesktopItem> items;  // sorted by name, bytewise
  std::vector<scanner::MonitorInfo> monitors;
  WallpaperInfo wallpaper;
  bool ready = false;
  bool can_sync_desktop = true;
};

// Takes the main lock once for a copy (never together with another lock), then the monitors lock, then the wallpaper
// cache's lock, under which a changed wallpaper is blurred again. The caller holds no lock of `state`.
StateSnapshot build_state_snapshot(AppState& state, platform::Platform& platform);

// Compact JSON: config, items, monitors, categories (the category table as {id, name, order}), wallpaper,
// ready, canSyncDesktop.
std::string write_state(const StateSnapshot& snapshot);

}  // namespace orivane::app
