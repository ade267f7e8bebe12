#pragma once
// A fresh simulated world with the application state of a system-space desktop on one 1920 by 1040 work
// area, and helpers to put entries on the desktop and read back items and fences.

#include <atomic>
#include <string>
#include <vector>

#include "lib/app_state.hpp"
#include "scanner/refresh.hpp"
#include "support/sim_world.hpp"

namespace orivane::scanner::testing_desktop {

inline config::Config system_desktop_config() {
  config::Config config;
  config.system_desktop = orivane::testing::SimWorld::desktop;
  return config;
}

inline MonitorInfo work_monitor(std::string name, double w, double h, bool primary = true) {
  MonitorInfo monitor;
  monitor.name = std::move(name);
  monitor.label = "overlay-0";
  monitor.w = static_cast<std::int32_t>(w);
  monitor.h = static_cast<std::int32_t>(h);
  monitor.work = {0, 0, w, h};
  monitor.primary = primary;
  return monitor;
}

class DesktopFixture {
 public:
  DesktopFixture() : state("C:\\Users\\user\\AppData\\Local\\com.orivane.app", system_desktop_config(), true) {
    state.monitors.value = {work_monitor("display-0", 1920, 1040)};
  }

  static std::string on_desktop(std::string_view name) {
    return std::string(orivane::testing::SimWorld::desktop) + "\\" + std::string(name);
  }
  void put(std::string_view name, std::string_view bytes = "x") {
    ASSERT_TRUE(sim.platform().files.write_file(on_desktop(name), bytes));
  }

  void refresh() { refresh_desktop(context); }

  std::vector<std::string> item_ids() {
    std::lock_guard guard(state.main.mutex);
    std::vector<std::string> ids;
    for (const auto& [id, item] : state.main.value.items) ids.push_back(id);
    return ids;
  }
  DesktopItem item(std::string_view name) {
    std::lock_guard guard(state.main.mutex);
    const auto found = state.main.value.items.find(core::winpath::path_id(on_desktop(name)));
    return found == state.main.value.items.end() ? DesktopItem{} : found->second;
  }
  std::vector<config::Fence> fences() {
    std::lock_guard guard(state.main.mutex);
    return state.main.value.config.fences;
  }
  // The items of the fence with the category, or none.
  std::optional<std::vector<std::string>> fence_items(std::string_view category) {
    for (const auto& fence : fences()) {
      if (fence.category == category) return fence.items;
    }
    return std::nullopt;
  }

  orivane::testing::SimWorld sim;
  lib::AppState state;
  std::atomic<int> broadcasts{0};
  DesktopContext context{state, sim.platform(), [this] { ++broadcasts; }};
};

}  // namespace orivane::scanner::testing_desktop
