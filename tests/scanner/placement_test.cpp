#include "scanner/placement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "desktop_fixture.hpp"
#include "scanner/fence_layout.hpp"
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

  // Too narrow for a fence and its margins: as far right as keeps the fence inside, on the scan's first row.
  const MonitorInfo narrow = work_monitor("display-0", 320, 1040);
  EXPECT_EQ(place_new_fence(config::Config{}, narrow, std::nullopt, 200), (FencePoint{20, 24}));
  EXPECT_EQ(place_new_fence(config::Config{}, narrow, std::nullopt, 200, FencePoint{100, 600}), (FencePoint{20, 504}));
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

// Fences placed one after another where no spot is free used to pile up exactly on one fallback spot, over
// each other and over the running-apps strip.
struct Crowd {
  const char* what;
  WorkArea work;
  std::optional<WorkArea> strip;
  std::vector<std::size_t> item_counts;  // one fence each, at icon size 48, in order
  std::optional<FencePoint> origin{};    // where the user asks for each fence; none: organised
  double least_title_seen = 1;           // the share of each title's text left in sight
};

bool intersects(double ax, double ay, double aw, double ah, const config::Fence& b) {
  return ax < b.x + b.w && b.x < ax + aw && ay < b.y + b.h && b.y < ay + ah;
}

// The share of a title's text, pixel by pixel, that no fence drawn over it (later in the list) covers.
double title_seen(const std::vector<config::Fence>& fences, std::size_t index) {
  const config::Fence& fence = fences[index];
  int seen = 0;
  int pixels = 0;
  for (double x = fence.x + 0.5; x < fence.x + title_in_sight; ++x) {
    for (double y = fence.y + 0.5; y < fence.y + fence_layout.title_bar; ++y, ++pixels) {
      seen += std::none_of(fences.begin() + static_cast<std::ptrdiff_t>(index) + 1, fences.end(),
                           [&](const config::Fence& later) {
                             return later.monitor == fence.monitor && intersects(x, y, 0, 0, later);
                           })
                  ? 1
                  : 0;
    }
  }
  return static_cast<double>(seen) / pixels;
}

// What a person would miss on the crowded monitor: a title bar outside the work area, less of a title's text in
// sight than the crowd leaves room for, two fences on one spot, or a fence over the strip.
std::vector<std::string> hidden_titles(const Crowd& crowd, const std::vector<config::Fence>& fences) {
  const WorkArea& work = crowd.work;
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < fences.size(); ++i) {
    const config::Fence& fence = fences[i];
    if (fence.monitor != "display-0") continue;
    const std::string name = "fence " + std::to_string(i) + " at " + std::to_string(fence.x) + ", " +
                             std::to_string(fence.y) + " (" + std::to_string(fence.h) + " high)";
    if (fence.x < work.x || fence.x + fence.w > work.x + work.w || fence.y < work.y ||
        fence.y + fence_layout.title_bar > work.y + work.h) {
      faults.push_back(name + ": title bar outside the work area");
    }
    if (crowd.strip && intersects(crowd.strip->x, crowd.strip->y, crowd.strip->w, crowd.strip->h, fence)) {
      faults.push_back(name + ": over the running-apps strip");
    }
    if (const double seen = title_seen(fences, i); seen < crowd.least_title_seen) {
      faults.push_back(name + ": " + std::to_string(seen) + " of its title in sight");
    }
    for (std::size_t j = i + 1; j < fences.size(); ++j) {
      if (fences[j].monitor == fence.monitor && fences[j].x == fence.x && fences[j].y == fence.y) {
        faults.push_back(name + ": same spot as fence " + std::to_string(j));
      }
    }
  }
  return faults;
}

TEST(PlaceNewFence, WhereNothingIsFreeFencesCascadeWithTheirTitlesInSight) {
  const WorkArea small{0, 0, 1024, 728};
  const WorkArea strip{12, 0, 58, 728};
  // A desktop's fourteen category fences.
  const std::vector<std::size_t> categories{3, 19, 5, 9, 4, 16, 15, 16, 13, 7, 4, 16, 1, 13};
  const std::vector<std::size_t> tallest(12, 40);
  const Crowd crowds[] = {
      {"1024 by 728 beside the strip", small, strip, categories},
      {"1366 by 728 beside the strip", {0, 0, 1366, 728}, strip, categories},
      {"1024 by 728, the strip on another monitor", small, std::nullopt, categories},
      {"taskbar on the left", {100, 0, 924, 728}, WorkArea{112, 0, 58, 728}, categories},
      {"taskbar at the top", {0, 40, 1024, 688}, WorkArea{12, 40, 58, 688}, categories},
      {"the tallest fences", small, strip, tallest},
      {"800 by 600", {0, 0, 800, 600}, WorkArea{12, 0, 58, 600}, {3, 5, 9, 4, 16, 2, 7, 1}},
      {"lower than the fences", {0, 0, 1024, 300}, WorkArea{12, 0, 58, 300}, {1, 9, 40, 40, 40, 40}},
      {"narrower than a fence", {0, 0, 320, 700}, std::nullopt, {1, 4, 7, 1}},
      {"user fences asked for at one point", small, strip, categories, FencePoint{500, 300}},
      // Asked for away from the free columns, more fences than keep their titles whole: each keeps a part.
      {"user fences asked for at the strip", small, strip, categories, FencePoint{30, 700}, 0.4},
  };
  for (const Crowd& crowd : crowds) {
    MonitorInfo monitor = work_monitor("display-0", crowd.work.x + crowd.work.w, crowd.work.y + crowd.work.h);
    monitor.work = crowd.work;
    // A second monitor's fences, where this one's go first: they neither block nor count here.
    config::Config config;
    config.fences = {fence_at(96, 24, 300, 420, "display-1"), fence_at(24, 24, 300, 420, "display-1")};
    for (const std::size_t items : crowd.item_counts) {
      const double height = fence_height(items, 48);
      const FencePoint at = place_new_fence(config, monitor, crowd.strip, height, crowd.origin);
      config.fences.push_back(fence_at(at.x, at.y, fence_width, height));
    }
    EXPECT_EQ(hidden_titles(crowd, config.fences), std::vector<std::string>{}) << crowd.what;
  }
}

}  // namespace
}  // namespace orivane::scanner
