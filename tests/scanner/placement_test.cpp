#include "scanner/placement.hpp"

#include <gtest/gtest.h>

#include "desktop_fixture.hpp"
#include "scanner/organize.hpp"

namespace orivane::scanner {
namespace {

using testing_desktop::work_monitor;

TEST(FenceHeight, RowsOfIconsWithinBounds) {
  struct Case {
    std::size_t items;
    std::uint32_t icon;
    double height;
  };
  // Icon size 48 gives 3 columns and rows of 98 pixels with their two-line labels, 2 apart, under the 38-pixel
  // title bar and the grid's 16 pixels of padding. Columns are counted as the page counts them: five of 24-pixel
  // icons (56 wide) fill the grid's 288 pixels exactly; three of 60-pixel icons leave room to spare.
  const Case cases[] = {{0, 48, 152},   {1, 48, 152},  {3, 48, 152}, {4, 48, 252}, {7, 48, 352}, {13, 48, 420},
                        {100, 48, 420}, {1, 0, 152},   {1, 32, 136}, {4, 32, 136}, {5, 32, 220}, {9, 32, 304},
                        {1, 300, 404},  {2, 300, 420}, {5, 24, 130}, {6, 24, 204}, {3, 60, 164}, {6, 60, 276}};
  for (const auto& c : cases) EXPECT_EQ(fence_height(c.items, c.icon), c.height) << c.items << " at " << c.icon;
}

config::Fence fence_at(double x, double y, double w, double h, std::string monitor = "display-0") {
  config::Fence fence;
  fence.monitor = std::move(monitor);
  fence.x = x;
  fence.y = y;
  fence.w = w;
  fence.h = h;
  return fence;
}

TEST(PlaceNewFence, ColumnScanSkipsObstaclesOnTheSameMonitor) {
  const MonitorInfo monitor = work_monitor("display-0", 1920, 1040);
  config::Config config;
  EXPECT_EQ(place_new_fence(config, monitor, std::nullopt, 200), (FencePoint{24, 24}));

  config.fences.push_back(fence_at(24, 24, 300, 200));
  // Below the first fence and its 16-pixel margins: the first row of the scan at or past 24 + 200 + 16.
  EXPECT_EQ(place_new_fence(config, monitor, std::nullopt, 200), (FencePoint{24, 240}));

  config.fences.push_back(fence_at(24, 24, 300, 200, "display-1"));  // another monitor: no obstacle
  config.fences.back().collapsed = true;
  EXPECT_EQ(place_new_fence(config, monitor, std::nullopt, 200), (FencePoint{24, 240}));

  config.fences.front().collapsed = true;  // a collapsed fence blocks 72 pixels from y - 16
  EXPECT_EQ(place_new_fence(config, monitor, std::nullopt, 200), (FencePoint{24, 84}));

  config::Widget card;
  card.monitor = "display-0";
  card.x = 24;
  card.y = 72;
  config.widgets.push_back(card);  // 292 by 232 from (8, 56)
  EXPECT_EQ(place_new_fence(config, monitor, std::nullopt, 200), (FencePoint{24, 288}));
}

TEST(PlaceNewFence, FullColumnsMoveRightAndATooSmallAreaFallsBack) {
  const MonitorInfo tall = work_monitor("display-0", 1920, 500);
  config::Config config;
  config.fences.push_back(fence_at(24, 24, 300, 452));  // fills the first column
  EXPECT_EQ(place_new_fence(config, tall, std::nullopt, 200), (FencePoint{348, 24}));

  const MonitorInfo narrow = work_monitor("display-0", 320, 1040);
  EXPECT_EQ(place_new_fence(config::Config{}, narrow, std::nullopt, 200), (FencePoint{40, 40}));
  EXPECT_EQ(place_new_fence(config::Config{}, narrow, std::nullopt, 200, FencePoint{100, 100}), (FencePoint{40, 40}));
}

TEST(PlaceNewFence, OriginCentresTheFenceAndSearchesRingsAroundIt) {
  const MonitorInfo monitor = work_monitor("display-0", 1920, 1040);
  config::Config config;
  EXPECT_EQ(place_new_fence(config, monitor, std::nullopt, 200, FencePoint{800, 500}), (FencePoint{650, 400}));
  // Clamped 16 inside the work area.
  EXPECT_EQ(place_new_fence(config, monitor, std::nullopt, 200, FencePoint{0, 1040}), (FencePoint{16, 824}));

  // An obstacle right of the start: ring 1 tries +24 (blocked), then -24, which is free.
  config.fences.push_back(fence_at(950, 400, 300, 200));
  EXPECT_EQ(place_new_fence(config, monitor, std::nullopt, 200, FencePoint{800, 500}), (FencePoint{626, 400}));
}

TEST(RunningStripColumn, StandsOnTheDocksMonitorOnly) {
  MonitorInfo left = work_monitor("display-0", 1920, 1040);
  left.work = {0, 40, 1920, 1000};
  MonitorInfo right = work_monitor("display-1", 1280, 1000, false);
  const std::vector<MonitorInfo> monitors{left, right};
  const WorkArea column{12, 40, 58, 1000};
  config::Settings settings;
  EXPECT_EQ(running_strip_column(settings, monitors, left), column);  // no dock monitor named: the primary
  EXPECT_EQ(running_strip_column(settings, monitors, right), std::nullopt);
  settings.dock_monitor = "display-1";
  EXPECT_EQ(running_strip_column(settings, monitors, left), std::nullopt);
  EXPECT_EQ(running_strip_column(settings, monitors, right), (WorkArea{12, 0, 58, 1000}));
  settings.dock_monitor = "gone";  // a monitor that went away: the primary again
  EXPECT_EQ(running_strip_column(settings, monitors, left), column);
}

// Fences the program placed first at 24 from the work area's left edge, under the strip 12 to 70 from it.
TEST(PlaceNewFence, KeepsClearOfTheRunningStrip) {
  MonitorInfo monitor = work_monitor("display-0", 1920, 1040);
  monitor.work = {100, 0, 1820, 1040};
  const WorkArea strip{112, 0, 58, 1040};
  struct Case {
    const char* what;
    std::optional<WorkArea> strip;
    std::optional<FencePoint> origin;
    FencePoint expected;
  };
  const Case cases[] = {
      {"column scan, no strip", std::nullopt, std::nullopt, {124, 24}},
      // The first column of the scan whose fence clears the strip's right edge (170) by the 16-pixel margin.
      {"column scan, strip", strip, std::nullopt, {196, 24}},
      {"origin at the left edge, no strip", std::nullopt, FencePoint{100, 500}, {116, 400}},
      {"origin at the left edge, strip", strip, FencePoint{100, 500}, {188, 400}},
      {"origin far from the strip", strip, FencePoint{800, 500}, {650, 400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_new_fence(config::Config{}, monitor, c.strip, 200, c.origin), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace orivane::scanner
