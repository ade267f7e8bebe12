#pragma once
// A fresh simulated world with a system-space desktop, a 1920 by 1040 work area, and a helper to put entries
// on the desktop.

#include <string>
#include <vector>

#include "config/records.hpp"
#include "scanner/monitor_info.hpp"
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

// A simulated world whose desktop a test fills entry by entry.
class DesktopFixture {
 public:
  static std::string on_desktop(std::string_view name) {
    return std::string(orivane::testing::SimWorld::desktop) + "\\" + std::string(name);
  }
  void put(std::string_view name, std::string_view bytes = "x") {
    ASSERT_TRUE(sim.platform().files.write_file(on_desktop(name), bytes));
  }

  orivane::testing::SimWorld sim;
};

}  // namespace orivane::scanner::testing_desktop
