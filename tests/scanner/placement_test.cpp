#include "scanner/placement.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "desktop_fixture.hpp"
#include "scanner/fence_layout.hpp"
#include "scanner/organize.hpp"

namespace orivane::scanner {

// Failures name the rectangles rather than their bytes.
void PrintTo(const WorkArea& area, std::ostream* out) {
  *out << "{" << area.x << ", " << area.y << ", " << area.w << ", " << area.h << "}";
}
void PrintTo(const DockSpace& dock, std::ostream* out) {
  *out << "strip " << ::testing::PrintToString(dock.running_strip) << ", band " << ::testing::PrintToString(dock.band);
}
void PrintTo(const FencePlace& place, std::ostream* out) {
  *out << "(" << place.at.x << ", " << place.at.y << ") " << place.height << " high";
}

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
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200).at, (FencePoint{24, 24}));

  config.fences.push_back(fence_at(24, 24, 300, 200));
  // Below the first fence and its 16-pixel margins: the first row of the scan at or past 24 + 200 + 16.
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200).at, (FencePoint{24, 240}));

  config.fences.push_back(fence_at(24, 24, 300, 200, "display-1"));  // another monitor: no obstacle
  config.fences.back().collapsed = true;
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200).at, (FencePoint{24, 240}));

  config.fences.front().collapsed = true;  // a collapsed fence blocks 72 pixels from y - 16
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200).at, (FencePoint{24, 84}));

  config::Widget card;
  card.monitor = "display-0";
  card.x = 24;
  card.y = 72;
  config.widgets.push_back(card);  // 292 by 232 from (8, 56)
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200).at, (FencePoint{24, 288}));
}

TEST(PlaceNewFence, FullColumnsMoveRightAndATooSmallAreaFallsBack) {
  const MonitorInfo tall = work_monitor("display-0", 1920, 500);
  config::Config config;
  config.fences.push_back(fence_at(24, 24, 300, 452));  // fills the first column
  EXPECT_EQ(place_new_fence(config, tall, {}, 200).at, (FencePoint{348, 24}));

  // Too narrow for a fence and its margins: as far right as keeps the fence inside, on the scan's first row.
  const MonitorInfo narrow = work_monitor("display-0", 320, 1040);
  EXPECT_EQ(place_new_fence(config::Config{}, narrow, {}, 200).at, (FencePoint{20, 24}));
  EXPECT_EQ(place_new_fence(config::Config{}, narrow, {}, 200, FencePoint{100, 600}).at, (FencePoint{20, 504}));
}

TEST(PlaceNewFence, OriginCentresTheFenceAndSearchesRingsAroundIt) {
  const MonitorInfo monitor = work_monitor("display-0", 1920, 1040);
  config::Config config;
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200, FencePoint{800, 500}).at, (FencePoint{650, 400}));
  // Clamped 16 inside the work area.
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200, FencePoint{0, 1040}).at, (FencePoint{16, 824}));

  // An obstacle right of the start: ring 1 tries +24 (blocked), then -24, which is free.
  config.fences.push_back(fence_at(950, 400, 300, 200));
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200, FencePoint{800, 500}).at, (FencePoint{626, 400}));
}

TEST(DockSpace, StandsOnTheDocksMonitorOnly) {
  MonitorInfo left = work_monitor("display-0", 1920, 1040);
  left.work = {0, 40, 1920, 1000};
  MonitorInfo right = work_monitor("display-1", 1280, 1000, false);
  const std::vector<MonitorInfo> monitors{left, right};
  // The strip beside the left edge, the band of the default dock (118 high with its tray row) along the bottom.
  const DockSpace on_left{WorkArea{12, 40, 58, 1000}, WorkArea{0, 922, 1920, 118}};
  config::Settings settings;
  EXPECT_EQ(dock_space(settings, monitors, left), on_left);  // no dock monitor named: the primary
  EXPECT_EQ(dock_space(settings, monitors, right), DockSpace{});
  settings.dock_monitor = "display-1";
  EXPECT_EQ(dock_space(settings, monitors, left), DockSpace{});
  EXPECT_EQ(dock_space(settings, monitors, right), (DockSpace{WorkArea{12, 0, 58, 1000}, WorkArea{0, 882, 1280, 118}}));
  settings.dock_monitor = "gone";  // a monitor that went away: the primary again
  EXPECT_EQ(dock_space(settings, monitors, left), on_left);

  // A work area lower than the dock's reserve (92 here) is the dock's whole.
  const MonitorInfo low = work_monitor("display-0", 200, 80);
  EXPECT_EQ(dock_space(config::Settings{}, {low}, low).band, (WorkArea{0, 0, 200, 80}));
}

// A fence taller than the room above the dock used to run under it, its lower items out of reach.
TEST(PlaceNewFence, ShortensAFenceToTheRoomAboveTheDockButNotBelowTheLeast) {
  struct Case {
    const char* what;
    double work_height;
    std::optional<double> reserve;
    double height;
    double expected;
  };
  // The room is the work area above the band less the column scan's 24 pixels above a fence and 16 below it.
  const Case cases[] = {
      {"room to spare", 728, 118, 420, 420},
      {"shortened to 282 - 40", 400, 118, 420, 242},
      {"the least height kept", 200, 108, 420, least_fence_height},
      {"never lengthened", 200, 108, 100, 100},
      {"another monitor than the dock's", 300, std::nullopt, 420, 420},
  };
  for (const Case& c : cases) {
    const MonitorInfo monitor = work_monitor("display-0", 1024, c.work_height);
    DockSpace dock;
    if (c.reserve) dock.band = WorkArea{0, c.work_height - *c.reserve, 1024, *c.reserve};
    const FencePlace place = place_new_fence(config::Config{}, monitor, dock, c.height);
    EXPECT_EQ(place, (FencePlace{{24, 24}, c.expected})) << c.what;
  }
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
    EXPECT_EQ(place_new_fence(config::Config{}, monitor, {c.strip, std::nullopt}, 200, c.origin).at, c.expected)
        << c.what;
  }
}

// Fences placed one after another where no spot is free used to pile up exactly on one fallback spot, over
// each other and over the running-apps strip.
struct Crowd {
  const char* what;
  WorkArea work;
  DockSpace dock;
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
// sight than the crowd leaves room for, two fences on one spot, or a fence over the strip or the dock's band.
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
    for (const auto& [kept, what] :
         {std::pair{crowd.dock.running_strip, "running-apps strip"}, std::pair{crowd.dock.band, "dock's band"}}) {
      if (kept && intersects(kept->x, kept->y, kept->w, kept->h, fence)) faults.push_back(name + ": over the " + what);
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

MonitorInfo crowd_monitor(const WorkArea& work) {
  MonitorInfo monitor = work_monitor("display-0", work.x + work.w, work.y + work.h, false);
  monitor.work = work;
  return monitor;
}

// The dock's space on a crowd's monitor, worked out from the settings as organising and new fences do; the crowd's
// monitor stands beside a primary one, so the dock is there when the settings name it.
DockSpace dock_of(const WorkArea& work, const config::Settings& settings) {
  const MonitorInfo here = crowd_monitor(work);
  return dock_space(settings, {work_monitor("display-1", 1920, 1080), here}, here);
}

config::Settings dock_named_here(std::uint32_t bottom_gap = 10, std::uint32_t icon_size = 48) {
  config::Settings settings;
  settings.dock_monitor = "display-0";
  settings.dock_bottom_gap = bottom_gap;
  settings.dock_icon_size = icon_size;
  return settings;
}

TEST(PlaceNewFence, WhereNothingIsFreeFencesCascadeWithTheirTitlesInSight) {
  const WorkArea small{0, 0, 1024, 728};
  const WorkArea strip{12, 0, 58, 728};
  // A desktop's fourteen category fences.
  const std::vector<std::size_t> categories{3, 19, 5, 9, 4, 16, 15, 16, 13, 7, 4, 16, 1, 13};
  const std::vector<std::size_t> tallest(12, 40);
  const WorkArea wide{0, 0, 1366, 728};
  config::Settings no_tray_row = dock_named_here();
  no_tray_row.dock_tray = false;
  const Crowd crowds[] = {
      {"1024 by 728 beside the strip", small, {strip}, categories},
      {"1366 by 728 beside the strip", {0, 0, 1366, 728}, {strip}, categories},
      {"1024 by 728, the strip on another monitor", small, {}, categories},
      {"taskbar on the left", {100, 0, 924, 728}, {WorkArea{112, 0, 58, 728}}, categories},
      {"taskbar at the top", {0, 40, 1024, 688}, {WorkArea{12, 40, 58, 688}}, categories},
      {"the tallest fences", small, {strip}, tallest},
      {"800 by 600", {0, 0, 800, 600}, {WorkArea{12, 0, 58, 600}}, {3, 5, 9, 4, 16, 2, 7, 1}},
      {"lower than the fences", {0, 0, 1024, 300}, {WorkArea{12, 0, 58, 300}}, {1, 9, 40, 40, 40, 40}},
      {"narrower than a fence", {0, 0, 320, 700}, {}, {1, 4, 7, 1}},
      {"user fences asked for at one point", small, {strip}, categories, FencePoint{500, 300}},
      // Asked for away from the free columns, more fences than keep their titles whole: each keeps a part.
      {"user fences asked for at the strip", small, {strip}, categories, FencePoint{30, 700}, 0.4},
      // With the dock's band at the bottom too (118 high at 1024 by 728 with the tray row, 88 without).
      {"1024 by 728 with the dock", small, dock_of(small, dock_named_here()), categories},
      {"1024 by 728 with the dock, no tray row", small, dock_of(small, no_tray_row), categories},
      {"1366 by 728, the dock 100 above the bottom", wide, dock_of(wide, dock_named_here(100)), categories},
      {"1024 by 728, the dock's largest icons on the bottom edge", small, dock_of(small, dock_named_here(0, 72)),
       categories},
      {"the tallest fences with the dock", small, dock_of(small, dock_named_here()), tallest},
      {"taskbar at the top with the dock",
       {0, 40, 1024, 688},
       dock_of({0, 40, 1024, 688}, dock_named_here()),
       categories},
      // Where the room above the dock is short, the cascade steps down by three rows of the scan (36 pixels) past a
      // 38-pixel title bar: the bar's lowest pixels may go under the next fence, its text stays in sight.
      {"800 by 600 with the dock",
       {0, 0, 800, 600},
       dock_of({0, 0, 800, 600}, dock_named_here()),
       {3, 5, 9, 4, 16, 2, 7, 1},
       std::nullopt,
       0.9},
      {"lower than the fences with the dock",
       {0, 0, 1024, 400},
       dock_of({0, 0, 1024, 400}, dock_named_here()),
       {1, 9, 40, 40, 40, 40},
       std::nullopt,
       0.9},
      {"user fences asked for above the dock", small, dock_of(small, dock_named_here()), categories,
       FencePoint{500, 700}, 0.9},
      {"user fences asked for at one point with the dock", small, dock_of(small, dock_named_here()), categories,
       FencePoint{500, 300}, 0.9},
  };
  for (const Crowd& crowd : crowds) {
    const MonitorInfo monitor = crowd_monitor(crowd.work);
    // A second monitor's fences, where this one's go first: they neither block nor count here.
    config::Config config;
    config.fences = {fence_at(96, 24, 300, 420, "display-1"), fence_at(24, 24, 300, 420, "display-1")};
    for (const std::size_t items : crowd.item_counts) {
      const FencePlace place = place_new_fence(config, monitor, crowd.dock, fence_height(items, 48), crowd.origin);
      config.fences.push_back(fence_at(place.at.x, place.at.y, fence_width, place.height));
    }
    EXPECT_EQ(hidden_titles(crowd, config.fences), std::vector<std::string>{}) << crowd.what;
  }
}

}  // namespace
}  // namespace orivane::scanner
