#include "scanner/dock_reserve.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

namespace orivane::scanner {
namespace {

namespace json = boost::json;

// The table is shared with the page's dock tests, which compute the same reserve on the page side.
TEST(DockReserve, AsThePageComputesIt) {
  std::ifstream file(DOCK_RESERVE_CASES);
  std::stringstream content;
  content << file.rdbuf();
  const json::value table = json::parse(content.str());
  const json::array& cases = table.at("cases").as_array();
  ASSERT_GT(cases.size(), 0u);
  for (const json::value& c : cases) {
    const json::object& given = c.at("settings").as_object();
    config::Settings settings;
    settings.dock_icon_size = json::value_to<std::uint32_t>(given.at("dockIconSize"));
    settings.dock_bottom_gap = json::value_to<std::uint32_t>(given.at("dockBottomGap"));
    settings.dock_tray = given.at("dockTray").as_bool();
    const json::array& work = c.at("work").as_array();
    EXPECT_EQ(dock_reserve(settings, work.at(0).to_number<double>(), work.at(1).to_number<double>()),
              c.at("reserve").to_number<double>())
        << json::serialize(c);
  }
}

// Before the page has the settings it takes the dock's defaults, which are the configuration's.
TEST(DockReserve, PageDefaultsAreTheConfigurationDefaults) {
  const config::Settings defaults;
  EXPECT_EQ(dock_reserve_layout.default_icon, defaults.dock_icon_size);
  EXPECT_EQ(dock_reserve_layout.default_bottom_gap, defaults.dock_bottom_gap);
}

}  // namespace
}  // namespace orivane::scanner
