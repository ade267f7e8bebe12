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
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200).at, (FencePoint{24, 80}));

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

TEST(PlaceNewFence, OriginCentresTheFenceOrTakesTheNearestFreeSpot) {
  const MonitorInfo monitor = work_monitor("display-0", 1920, 1040);
  config::Config config;
  // In the column of the scan nearest to the start (24 + 2 × 316), halfway down the origin's height.
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200, FencePoint{800, 500}).at, (FencePoint{656, 400}));
  // Clamped 16 inside the work area.
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200, FencePoint{0, 1040}).at, (FencePoint{16, 824}));

  // An obstacle right of the start: the nearest free spot ends at its left margin.
  config.fences.push_back(fence_at(950, 400, 300, 200));
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200, FencePoint{800, 500}).at, (FencePoint{634, 400}));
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
    bool rolled_up = false;
  };
  // The room is the work area above the band less the column scan's 24 pixels above a fence and 16 below it.
  // Where not even the least height fits there, the fence stands rolled up, keeping the height it opens to.
  const Case cases[] = {
      {"room to spare", 728, 118, 420, 420},
      {"shortened to 282 - 40", 400, 118, 420, 242},
      {"the least height kept", 200, 108, 420, least_fence_height, true},
      {"never lengthened", 200, 108, 100, 100, true},
      // Elsewhere a fence taller than the work area is cut as well, to a height of the shortening's steps.
      {"another monitor than the dock's", 300, std::nullopt, 420, 252},
  };
  for (const Case& c : cases) {
    const MonitorInfo monitor = work_monitor("display-0", 1024, c.work_height);
    DockSpace dock;
    if (c.reserve) dock.band = WorkArea{0, c.work_height - *c.reserve, 1024, *c.reserve};
    const FencePlace place = place_new_fence(config::Config{}, monitor, dock, c.height);
    EXPECT_EQ(place, (FencePlace{{24, 24}, c.expected, c.rolled_up})) << c.what;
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
      {"origin right of the strip, no strip", std::nullopt, FencePoint{800, 500}, {756, 400}},
      {"origin at the left edge, strip", strip, FencePoint{100, 500}, {186, 400}},
      {"origin far from the strip", strip, FencePoint{800, 500}, {512, 400}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_new_fence(config::Config{}, monitor, {c.strip, std::nullopt}, 200, c.origin).at, c.expected)
        << c.what;
  }
}

// Where the room ran out, fences used to cascade over one another, each over the items of the one before it: on a
// full desktop of a full-HD screen, on a small screen's first start, and for fences added at points.
struct Crowd {
  const char* what;
  WorkArea work;
  DockSpace dock;
  std::vector<double> heights;  // one fence each, in order
  // Where the user asks for each fence in turn (cycled); none: organised, laid out together.
  std::vector<FencePoint> origins{};
  std::size_t most_rolled_up = SIZE_MAX;
  std::optional<FencePoint> status_card{};
  // More fences asked for one by one than the room holds even rolled up: the last may cover items, not titles.
  bool room_runs_out = false;
};

struct Rect {
  double x, y, w, h;
  bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// What a fence draws: its title bar alone when rolled up.
Rect drawn(const config::Fence& fence) {
  return {fence.x, fence.y, fence.w, fence.collapsed ? fence_layout.title_bar : fence.h};
}

// The status card as the page draws it (the placement keeps 292 by 232 from 16 above and left of it clear).
constexpr double card_width = 260;
constexpr double card_height = 200;

// What a person would miss on the crowded monitor: a title bar outside the room above the dock, a fence over the
// strip, the dock's band or the status card, or a fence's drawn box over another's title bar or items.
std::vector<std::string> hidden_things(const Crowd& crowd, const std::vector<config::Fence>& fences) {
  const WorkArea& work = crowd.work;
  const double room_bottom = crowd.dock.band ? crowd.dock.band->y : work.y + work.h;
  std::vector<std::string> faults;
  const auto name = [&](std::size_t i) {
    const config::Fence& fence = fences[i];
    return "fence " + std::to_string(i) + " at " + std::to_string(fence.x) + ", " + std::to_string(fence.y) + " (" +
           (fence.collapsed ? std::string("rolled up") : std::to_string(fence.h) + " high") + ")";
  };
  std::vector<std::pair<Rect, std::string>> kept_clear;
  if (crowd.dock.running_strip) {
    const WorkArea& strip = *crowd.dock.running_strip;
    kept_clear.push_back({{strip.x, strip.y, strip.w, strip.h}, "running-apps strip"});
  }
  if (crowd.dock.band)
    kept_clear.push_back({{work.x, room_bottom, work.w, work.y + work.h - room_bottom}, "dock's band"});
  if (crowd.status_card) {
    kept_clear.push_back({{crowd.status_card->x, crowd.status_card->y, card_width, card_height}, "status card"});
  }
  for (std::size_t i = 0; i < fences.size(); ++i) {
    const config::Fence& fence = fences[i];
    if (fence.monitor != "display-0") continue;
    if (fence.x < work.x || fence.x + fence.w > work.x + work.w || fence.y < work.y ||
        fence.y + fence_layout.title_bar > room_bottom) {
      faults.push_back(name(i) + ": title bar outside the room above the dock");
    }
    for (const auto& [rect, what] : kept_clear) {
      if (drawn(fence).overlaps(rect)) faults.push_back(name(i) + ": over the " + what);
    }
    for (std::size_t j = 0; j < i; ++j) {
      const config::Fence& under = fences[j];
      const Rect title_text{under.x, under.y, std::min(under.w, title_in_sight), fence_layout.title_bar};
      if (under.monitor == fence.monitor && drawn(fence).overlaps(crowd.room_runs_out ? title_text : drawn(under))) {
        faults.push_back(name(i) + ": over " + name(j));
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

// The crowd's fences placed on its monitor, after a second monitor's (which neither block nor count here).
config::Config placed_crowd(const Crowd& crowd) {
  const MonitorInfo monitor = crowd_monitor(crowd.work);
  config::Config config;
  config.fences = {fence_at(96, 24, 300, 420, "display-1"), fence_at(24, 24, 300, 420, "display-1")};
  if (crowd.status_card) {
    config::Widget card;
    card.monitor = "display-0";
    card.x = crowd.status_card->x;
    card.y = crowd.status_card->y;
    config.widgets.push_back(card);
  }
  const auto append = [&](const FencePlace& place) {
    config.fences.push_back(fence_at(place.at.x, place.at.y, fence_width, place.height));
    config.fences.back().collapsed = place.collapsed;
  };
  if (crowd.origins.empty()) {
    std::vector<FenceRequest> requests;
    for (const double height : crowd.heights) requests.push_back({height});
    for (const FencePlace& place : place_new_fences(config, monitor, crowd.dock, requests)) append(place);
  }
  for (std::size_t i = 0; i < crowd.heights.size() && !crowd.origins.empty(); ++i) {
    const FencePoint origin = crowd.origins[i % crowd.origins.size()];
    append(place_new_fence(config, monitor, crowd.dock, crowd.heights[i], origin));
  }
  return config;
}

TEST(PlaceNewFence, NoFenceHidesAnothersTitleOrItems) {
  const WorkArea small{0, 0, 1024, 728};
  const WorkArea strip{12, 0, 58, 728};
  // The heights of fences holding so many items at icon size 48.
  const auto for_items = [](std::vector<std::size_t> counts) {
    std::vector<double> heights;
    for (const std::size_t items : counts) heights.push_back(fence_height(items, 48));
    return heights;
  };
  // A desktop's fourteen category fences, and one of about 120 items in fourteen categories.
  const std::vector<double> categories = for_items({3, 19, 5, 9, 4, 16, 15, 16, 13, 7, 4, 16, 1, 13});
  const std::vector<double> full_desktop = for_items({12, 4, 9, 15, 6, 3, 11, 8, 14, 5, 7, 10, 2, 14});
  const std::vector<double> tallest(12, 420);
  // Fences the user adds are 200 high.
  const std::vector<double> added(14, 200);
  const std::vector<double> thirty(30, 200);
  const std::vector<double> twenty(20, 200);
  // From the dock's menu (260 beside its button, above the dock) and from the desktop's menu here and there.
  const std::vector<FencePoint> points{{700, 1000}, {1220, 1000}, {960, 500}, {200, 900}, {1700, 100}, {500, 300}};
  const WorkArea wide{0, 0, 1366, 728};
  const WorkArea full_hd{0, 0, 1920, 1040};
  const WorkArea full_hd_guarded{0, 0, 1920, 1080};
  const WorkArea laptop{0, 0, 1093, 614};
  config::Settings no_tray_row = dock_named_here();
  no_tray_row.dock_tray = false;
  const Crowd crowds[] = {
      {"1024 by 728 beside the strip", small, {strip}, categories},
      {"1366 by 728 beside the strip", {0, 0, 1366, 728}, {strip}, categories},
      {"1024 by 728, the strip on another monitor", small, {}, categories},
      {"taskbar on the left", {100, 0, 924, 728}, {WorkArea{112, 0, 58, 728}}, categories},
      {"taskbar at the top", {0, 40, 1024, 688}, {WorkArea{12, 40, 58, 688}}, categories},
      {"the tallest fences", small, {strip}, tallest},
      {"800 by 600", {0, 0, 800, 600}, {WorkArea{12, 0, 58, 600}}, for_items({3, 5, 9, 4, 16, 2, 7, 1})},
      {"lower than the fences", {0, 0, 1024, 300}, {WorkArea{12, 0, 58, 300}}, for_items({1, 9, 40, 40, 40, 40})},
      {"narrower than a fence", {0, 0, 320, 700}, {}, for_items({1, 4, 7, 1})},
      {"user fences asked for at one point", small, {strip}, added, {{500, 300}}},
      {"user fences asked for at the strip", small, {strip}, added, {{30, 700}}},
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
      {"800 by 600 with the dock",
       {0, 0, 800, 600},
       dock_of({0, 0, 800, 600}, dock_named_here()),
       for_items({3, 5, 9, 4, 16, 2, 7, 1})},
      {"lower than the fences with the dock",
       {0, 0, 1024, 400},
       dock_of({0, 0, 1024, 400}, dock_named_here()),
       for_items({1, 9, 40, 40, 40, 40})},
      {"user fences asked for above the dock",
       small,
       dock_of(small, dock_named_here()),
       added,
       {{500, 700}},
       SIZE_MAX,
       std::nullopt,
       true},
      {"user fences asked for at one point with the dock",
       small,
       dock_of(small, dock_named_here()),
       added,
       {{500, 300}}},
      {"1093 by 614 (1366 by 768 at 125 %) with the dock", laptop, dock_of(laptop, dock_named_here()), categories},
      {"1024 by 728 with the dock and the status card",
       small,
       dock_of(small, dock_named_here()),
       categories,
       {},
       SIZE_MAX,
       FencePoint{740, 360}},
      // A full desktop on a full-HD screen: every fence stands open, shorter where it must.
      {"about 120 items on 1920 by 1040 with the dock",
       full_hd,
       dock_of(full_hd, dock_named_here()),
       full_desktop,
       {},
       0},
      {"about 120 items on 1920 by 1080 with the dock",
       full_hd_guarded,
       dock_of(full_hd_guarded, dock_named_here()),
       full_desktop,
       {},
       0},
      {"141 items on 1920 by 1040 with the dock and the status card",
       full_hd,
       dock_of(full_hd, dock_named_here()),
       categories,
       {},
       0,
       FencePoint{1636, 680}},
      {"30 fences added at points on 1920 by 1040 with the dock", full_hd, dock_of(full_hd, dock_named_here()), thirty,
       points},
      {"30 fences added at points on 1920 by 1080 with the dock", full_hd_guarded,
       dock_of(full_hd_guarded, dock_named_here()), thirty, points},
      {"20 fences added at points on 1024 by 728 with the dock", small, dock_of(small, dock_named_here()), twenty,
       points, SIZE_MAX, std::nullopt, true},
  };
  for (const Crowd& crowd : crowds) {
    const config::Config config = placed_crowd(crowd);
    EXPECT_EQ(hidden_things(crowd, config.fences), std::vector<std::string>{}) << crowd.what;
    const auto rolled_up = std::count_if(config.fences.begin(), config.fences.end(),
                                         [](const config::Fence& fence) { return fence.collapsed; });
    EXPECT_LE(static_cast<std::size_t>(rolled_up), crowd.most_rolled_up) << crowd.what;
  }
}

// A fence asked for at a point used to be searched for along eight rays only: a free spot off them stayed empty
// while the fence went over another's items.
TEST(PlaceNewFence, AFenceAskedForAtAPointTakesTheNearestFreeSpotAnywhere) {
  const MonitorInfo monitor = work_monitor("display-0", 1024, 728);
  config::Config config;
  // Three columns of fences 200 high fill the area but for one spot at the right of the second row.
  for (const double x : {24.0, 356.0, 688.0}) {
    for (const double y : {24.0, 264.0, 504.0}) {
      if (x != 688 || y != 264) config.fences.push_back(fence_at(x, y, 300, 200));
    }
  }
  EXPECT_EQ(place_new_fence(config, monitor, {}, 200, FencePoint{190, 124}), (FencePlace{{672, 240}, 200, false}));
}

}  // namespace
}  // namespace orivane::scanner
