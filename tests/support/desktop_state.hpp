#pragma once
// The application state of a system-space desktop on one 1920 by 1040 work area in a fresh simulated world,
// with its desktop context (broadcasts counted), and helpers to refresh and read back items and fences.

#include <atomic>
#include <string>
#include <vector>

#include "scanner/desktop_fixture.hpp"
#include "state/desktop.hpp"
#include "state/desktop_refresh.hpp"

namespace orivane::testing {

class DesktopStateFixture : public scanner::testing_desktop::DesktopFixture {
 public:
  DesktopStateFixture()
      : state("C:\\Users\\user\\AppData\\Local\\com.orivane.app", scanner::testing_desktop::system_desktop_config(),
              true) {
    state.monitors.with(
        [](auto& monitors) { monitors = {scanner::testing_desktop::work_monitor("display-0", 1920, 1040)}; });
  }

  void refresh() { state::refresh_desktop(desktop); }

  std::vector<std::string> item_ids() {
    return state.main.with([](const state::MainState& main) {
      std::vector<std::string> ids;
      for (const auto& [id, item] : main.items) ids.push_back(id);
      return ids;
    });
  }
  scanner::DesktopItem item(std::string_view name) {
    return state.main.with([&](const state::MainState& main) {
      const auto found = main.items.find(core::winpath::path_id(on_desktop(name)));
      return found == main.items.end() ? scanner::DesktopItem{} : found->second;
    });
  }
  std::vector<config::Fence> fences() {
    return state.main.with([](const state::MainState& main) { return main.config.fences; });
  }
  // The items of the fence with the category, or none.
  std::optional<std::vector<std::string>> fence_items(std::string_view category) {
    for (const auto& fence : fences()) {
      if (fence.category == category) return fence.items;
    }
    return std::nullopt;
  }

  state::AppState state;
  std::atomic<int> broadcasts{0};
  webshell::Application shell{{.announce = [](std::string_view) {}}};
  state::Desktop desktop{shell, state, sim.platform(), [this] { ++broadcasts; }};
};

}  // namespace orivane::testing
