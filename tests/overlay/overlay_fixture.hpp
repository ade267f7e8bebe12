#pragma once
// A desktop application without a running main loop: a simulated world, the state on it, and the shell,
// whose window operations a test carries out by running the loop's queued work.

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "state/desktop.hpp"
#include "support/sim_world.hpp"

namespace orivane::testing {

inline boost::json::object monitor_json(std::string device, std::vector<int> rect, std::vector<int> work, int dpi,
                                        bool primary = false) {
  return {{"device", std::move(device)},
          {"rect", boost::json::value_from(rect)},
          {"work", boost::json::value_from(work)},
          {"dpi", dpi},
          {"primary", primary}};
}

struct OverlayFixture {
  SimWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};
  std::vector<std::string> lines;
  webshell::Application app{{.announce = [this](std::string_view line) { lines.emplace_back(line); }}};
  state::Desktop desktop = state::make_desktop(app, state, world.platform());

  void set_monitors(boost::json::array monitors) {
    world.edit([&](boost::json::object& s) { s["monitors"] = std::move(monitors); });
  }
  // Carries out the window operations queued so far.
  void run_queued() {
    app.main_loop().restart();
    app.main_loop().poll();
  }
  std::vector<std::string> page_labels() {
    std::vector<std::string> labels;
    for (const auto& window : app.windows().list()) labels.push_back(window.options.label());
    return labels;
  }
  // The world's window record of a handle.
  boost::json::object native(platform::WindowHandle handle) {
    const auto state_now = world.state();
    for (const auto& window : state_now.at("windows").as_array()) {
      if (window.at("handle").to_number<std::uint64_t>() == handle.value) return window.as_object();
    }
    return {};
  }
  std::vector<scanner::MonitorInfo> monitors() { return state.monitors.copy(); }
};

}  // namespace orivane::testing
