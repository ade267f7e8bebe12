#pragma once
// The desktop refresh on the model itself: it rescans the active space's folders, keeps the icons of
// unchanged items, finds cached icons for the rest and puts new items into fences. The application runs it
// under its main lock (`state::refresh_desktop`), marks the configuration dirty when the fences changed, queues
// the icon jobs and broadcasts; nothing here takes a lock or knows the application.

#include <string_view>
#include <vector>

#include "config/records.hpp"
#include "platform/platform.hpp"
#include "scanner/desktop_item.hpp"
#include "scanner/icon_request.hpp"
#include "scanner/monitor_info.hpp"
#include "scanner/organize.hpp"
#include "scanner/scan_cache.hpp"
#include "scanner/settled_desktop.hpp"

namespace orivane::scanner {

// The parts of the live state a refresh changes.
struct DesktopModel {
  config::Config& config;
  ItemMap& items;
  ScanCache& scan_cache;
  SettledDesktop& settled;
};

enum class ItemsChange { none, changed };

struct RefreshResult {
  IconBatch icons;  // the items that still need an icon from the icon thread; empty when no item changed
  ItemsChange items = ItemsChange::none;     // whether an item came, went or changed (its icon too)
  FencesChange fences = FencesChange::none;  // whether the configuration changed
  bool desktop_full = false;                 // a new fence found no free spot even rolled up
};

// The caller's thread must have joined a COM apartment: the scan reads shortcuts.
RefreshResult refresh_model(const DesktopModel& model, const std::vector<MonitorInfo>& monitors,
                            platform::Platform& platform, std::string_view icons_dir);

}  // namespace orivane::scanner
