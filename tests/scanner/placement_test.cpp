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
void PrintTo(const FencePoint& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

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

// A fence of the program's, holding `items` items, not placed yet.
config::Fence program_fence(std::size_t items, std::string monitor = "display-0") {
  static int made = 0;
  config::Fence fence;
  fence.id = "fence-" + std::to_string(++made);
  fence.monitor = std::move(monitor);
  for (std::size_t i = 0; i < items; ++i) fence.items.push_back(fence.id + "-item-" + std::to_string(i));
  fence.program_layout.emplace();
  return fence;
}

// Appends new fences of the program's holding so many items, laid out together as organising does, or one
// asked for at `at`.
LayoutOutcome add_fences(config::Config& config, const MonitorInfo& monitor, const DockSpace& dock,
                         const std::vector<std::size_t>& item_counts, std::optional<FencePoint> at = std::nullopt) {
  LayoutChange change{false, {}, at};
  for (const std::size_t items : item_counts) {
    config.fences.push_back(program_fence(items, monitor.name));
    change.added.push_back(config.fences.back().id);
  }
  // Beside another monitor, whose fences are not this one's.
  const std::vector<MonitorInfo> monitors{monitor, work_monitor("display-1", 1920, 1080, false)};
  return lay_out_monitor(config.fences, config.widgets, config.settings, monitors, monitor, dock, change);
}

FencePoint top_left(const config::Fence& fence) { return {fence.x, fence.y}; }

TEST(LayOutMonitor, NewFencesGoDownColumnsFromTheTopLeftAroundWhatStands) {
  const MonitorInfo monitor = work_monitor("display-0", 1920, 1040);
  config::Config config;
  add_fences(config, monitor, {}, {3});
  EXPECT_EQ(top_left(config.fences.back()), (FencePoint{16, 16}));

  // The person's fences are obstacles, each kept 16 pixels clear; a fence on another monitor is none.
  config.fences = {fence_at(16, 16, 300, 200), fence_at(16, 300, 300, 200, "display-1")};
  add_fences(config, monitor, {}, {3});
  EXPECT_EQ(top_left(config.fences.back()), (FencePoint{16, 232}));

  // Rolled up, the person's fence blocks only its title bar and the margin; hidden, nothing.
  config.fences = {fence_at(16, 16, 300, 200)};
  config.fences.front().collapsed = true;
  add_fences(config, monitor, {}, {3});
  EXPECT_EQ(top_left(config.fences.back()), (FencePoint{16, 70}));
  config.fences = {fence_at(16, 16, 300, 200)};
  config.fences.front().hidden = true;
  add_fences(config, monitor, {}, {3});
  EXPECT_EQ(top_left(config.fences.back()), (FencePoint{16, 16}));

  // The status card, as high as the page draws it, in the way while it shows: the column goes on under it, off any
  // grid. Turned off it is not drawn, and nothing keeps clear of it.
  config.fences.clear();
  config::Widget card;
  card.kind = config::status_widget_kind;
  card.monitor = "display-0";
  card.x = 24;
  card.y = 72;
  config.widgets.push_back(card);
  config.settings.show_desktop_status = true;
  add_fences(config, monitor, {}, {3});
  EXPECT_EQ(top_left(config.fences.back()), (FencePoint{16, 72 + status_card_layout.height + 16}));
  config.fences.clear();
  config.settings.show_desktop_status = false;
  add_fences(config, monitor, {}, {3});
  EXPECT_EQ(top_left(config.fences.back()), (FencePoint{16, 16}));

  // A full column: the next one starts a margin right of it.
  const MonitorInfo low = work_monitor("display-0", 1920, 500);
  config = {};
  config.fences = {fence_at(16, 16, 300, 452)};
  add_fences(config, low, {}, {3});
  EXPECT_EQ(top_left(config.fences.back()), (FencePoint{332, 16}));

  // The running-apps strip (12 to 70 from the work area's left edge) is kept clear as well.
  MonitorInfo beside = monitor;
  beside.work = {100, 0, 1820, 1040};
  config = {};
  add_fences(config, beside, {WorkArea{112, 0, 58, 1040}, std::nullopt}, {3});
  EXPECT_EQ(top_left(config.fences.back()), (FencePoint{186, 16}));
}

// A fence taller than the room above the dock used to run under it, its lower items out of reach; one cut below
// its first row showed icons without their names.
TEST(LayOutMonitor, CutsAFenceToTheRoomButNeverBelowItsFirstRow) {
  struct Case {
    const char* what;
    double work_height;
    std::optional<double> reserve;
    std::size_t items;
    double height;
    bool rolled_up = false;
  };
  // The room is the work area above the band less 16 pixels above the fence and 16 below it. Where not even the
  // first row (152 at icon size 48) fits, the fence stands rolled up, keeping the height it opens to.
  const Case cases[] = {
      {"room to spare", 728, 118, 13, 420},
      {"cut to the room", 400, 118, 13, 250},
      {"the first row kept", 180, 8, 13, 420, true},
      {"another monitor than the dock's", 300, std::nullopt, 13, 268},
  };
  for (const Case& c : cases) {
    const MonitorInfo monitor = work_monitor("display-0", 1024, c.work_height);
    DockSpace dock;
    if (c.reserve) dock.band = WorkArea{0, c.work_height - *c.reserve, 1024, *c.reserve};
    config::Config config;
    add_fences(config, monitor, dock, {c.items});
    const config::Fence& fence = config.fences.back();
    EXPECT_EQ(fence.h, c.height) << c.what;
    EXPECT_EQ(fence.collapsed, c.rolled_up) << c.what;
    ASSERT_TRUE(fence.program_layout) << c.what;
    EXPECT_EQ(fence.program_layout->cut_for_room, !c.rolled_up && c.height < fence_height(c.items, 48)) << c.what;
    EXPECT_EQ(fence.program_layout->rolled_up_for_room, c.rolled_up) << c.what;
  }
}

// A fence asked for just under another, with the room under the point free, used to land beside that fence,
// 260 pixels away; searched for along rays or in the scan's columns only, it missed free spots off them.
TEST(LayOutMonitor, AFenceAskedForAtAPointTakesTheFreeSpotNearestToIt) {
  const MonitorInfo monitor = work_monitor("display-0", 1024, 728);
  struct Case {
    const char* what;
    std::vector<config::Fence> there;
    FencePoint point;
    FencePoint expected;
  };
  std::vector<config::Fence> grid;
  // Three columns of fences 200 high fill the area but for one spot at the right of the second row.
  for (const double x : {24.0, 356.0, 688.0}) {
    for (const double y : {24.0, 264.0, 504.0}) {
      if (x != 688 || y != 264) grid.push_back(fence_at(x, y, 300, 200));
    }
  }
  const Case cases[] = {
      {"free: the title bar at the point", {}, {500, 300}, {350, 281}},
      {"clamped inside the work area", {}, {0, 1000}, {16, 560}},
      {"just under another fence", {fence_at(300, 100, 300, 200)}, {450, 330}, {300, 316}},
      {"the one free spot", grid, {190, 124}, {672, 240}},
  };
  for (const Case& c : cases) {
    config::Config config;
    config.fences = c.there;
    add_fences(config, monitor, {}, {0}, c.point);
    EXPECT_EQ(top_left(config.fences.back()), c.expected) << c.what;
  }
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

// Where the room ran out, fences used to cascade over one another, each over the items of the one before it: on a
// full desktop of a full-HD screen, on a small screen's first start, and for fences added at points.
struct Crowd {
  const char* what;
  WorkArea work;
  DockSpace dock;
  std::vector<std::size_t> items;  // one fence each, in order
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

// The status card as the page draws it: 320 wide, 440 high but at most half the room above the dock's band, kept
// 12 pixels inside that room.
Rect drawn_card(FencePoint asked, const WorkArea& work, double room_bottom) {
  const double height = std::max(100.0, std::min(440.0, (room_bottom - work.y - 24) / 2));
  return {std::clamp(asked.x, work.x + 12, work.x + work.w - 320 - 12),
          std::clamp(asked.y, work.y + 12, room_bottom - height - 12), 320, height};
}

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
    kept_clear.push_back({drawn_card(*crowd.status_card, work, room_bottom), "status card"});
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
      // Where the room runs out, a rolled-up bar may lie over the top or bottom 7 pixels of another, above and below
      // its title's text and buttons.
      const Rect text_and_buttons{under.x, under.y + 7, under.w, fence_layout.title_bar - 14};
      const bool over_the_ends_only =
          crowd.room_runs_out && fence.collapsed && under.collapsed && !drawn(fence).overlaps(text_and_buttons);
      if (under.monitor == fence.monitor && drawn(fence).overlaps(drawn(under)) && !over_the_ends_only) {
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
    config.settings.show_desktop_status = true;
    config::Widget card;
    card.kind = config::status_widget_kind;
    card.monitor = "display-0";
    card.x = crowd.status_card->x;
    card.y = crowd.status_card->y;
    config.widgets.push_back(card);
  }
  if (crowd.origins.empty()) add_fences(config, monitor, crowd.dock, crowd.items);
  for (std::size_t i = 0; i < crowd.items.size() && !crowd.origins.empty(); ++i)
    add_fences(config, monitor, crowd.dock, {crowd.items[i]}, crowd.origins[i % crowd.origins.size()]);
  return config;
}

TEST(LayOutMonitor, NoFenceHidesAnothersTitleOrItems) {
  const WorkArea small{0, 0, 1024, 728};
  const WorkArea strip{12, 0, 58, 728};
  const auto for_items = [](std::vector<std::size_t> counts) { return counts; };
  // A desktop's fourteen category fences, and one of about 120 items in fourteen categories.
  const std::vector<std::size_t> categories = for_items({3, 19, 5, 9, 4, 16, 15, 16, 13, 7, 4, 16, 1, 13});
  const std::vector<std::size_t> full_desktop = for_items({12, 4, 9, 15, 6, 3, 11, 8, 14, 5, 7, 10, 2, 14});
  const std::vector<std::size_t> tallest(12, 13);
  // Fences the person adds are empty.
  const std::vector<std::size_t> added(14, 0);
  const std::vector<std::size_t> thirty(30, 0);
  const std::vector<std::size_t> twenty(20, 0);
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

std::size_t rolled_up(const std::vector<config::Fence>& fences) {
  return static_cast<std::size_t>(
      std::count_if(fences.begin(), fences.end(), [](const config::Fence& fence) { return fence.collapsed; }));
}

std::size_t cut_or_rolled_up(const std::vector<config::Fence>& fences, const config::Settings& settings) {
  return static_cast<std::size_t>(std::count_if(fences.begin(), fences.end(), [&](const config::Fence& fence) {
    return fence.collapsed || fence.h < fence_height(fence.items.size(), icon_size_of(fence, settings)) - 0.5;
  }));
}

// Fences the program rolled up on a small screen used to stay rolled up on a large one, and those it cut for a
// large icon size stayed cut when the size was set back: it could not tell its own roll-ups and cuts from the
// person's.
TEST(LayOutMonitor, WhatTheProgramGaveUpComesBackWithRoomAndThePersonsFencesStay) {
  const MonitorInfo small = work_monitor("display-0", 1024, 728);
  const MonitorInfo large = work_monitor("display-0", 1920, 1032);
  const std::vector<std::size_t> categories{3, 19, 5, 9, 4, 16, 15, 16, 13, 7, 4, 16, 1, 13};
  config::Config config;
  config::Fence own = fence_at(700, 500, 250, 180);
  own.id = "own";
  own.collapsed = true;
  config.fences.push_back(own);
  const auto lay_out = [&](const MonitorInfo& monitor) {
    lay_out_monitor(config.fences, config.widgets, config.settings, {monitor}, monitor, {}, {});
  };
  add_fences(config, small, {}, categories);
  EXPECT_GT(cut_or_rolled_up(config.fences, config.settings), 1U);

  lay_out(large);
  EXPECT_EQ(cut_or_rolled_up(config.fences, config.settings), 1U) << "only the person's roll-up stays";
  EXPECT_EQ(config.fences.front(), own);

  config.settings.icon_size = 72;
  lay_out(large);
  EXPECT_GT(cut_or_rolled_up(config.fences, config.settings), 1U);
  for (const config::Fence& fence : config.fences) {
    if (!fence.collapsed) EXPECT_GE(fence.h, least_open_height(fence.items.size(), 72)) << fence.id;
  }
  config.settings.icon_size = 48;
  lay_out(large);
  EXPECT_EQ(cut_or_rolled_up(config.fences, config.settings), 1U);
  EXPECT_EQ(config.fences.front(), own);

  // The same layout again moves nothing.
  const std::vector<config::Fence> settled = config.fences;
  lay_out(large);
  EXPECT_EQ(config.fences, settled);
}

// On a small screen the fences with one to three items stayed open while those with the most items started
// rolled up.
TEST(LayOutMonitor, WhereRoomRunsOutEmptyFencesRollUpFirstThenFencesAreCutThenTheFewestItemsRollUp) {
  const MonitorInfo monitor = work_monitor("display-0", 1024, 728);
  const DockSpace dock = dock_of({0, 0, 1024, 728}, dock_named_here());
  struct Case {
    const char* what;
    std::vector<std::size_t> items;
  };
  const Case cases[] = {
      {"a few", {0, 12, 0, 9, 3}},
      {"a small screen's organise", {12, 4, 9, 15, 6, 3, 11, 8, 14, 5, 7, 10, 2, 14}},
      {"many small", {1, 2, 1, 3, 2, 1, 0, 2, 3, 1, 2, 1, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    config::Config config;
    add_fences(config, monitor, dock, c.items);
    const auto& fences = config.fences;
    const bool gave_up = cut_or_rolled_up(fences, config.settings) > 0;
    std::size_t most_rolled_up = 0;
    std::size_t fewest_open = SIZE_MAX;
    for (const config::Fence& fence : fences) {
      if (gave_up && fence.items.empty()) EXPECT_TRUE(fence.collapsed) << c.what << ": an empty fence stands open";
      if (!fence.collapsed) EXPECT_GE(fence.h, least_open_height(fence.items.size(), 48)) << c.what;
      if (fence.items.empty()) continue;
      if (fence.collapsed) most_rolled_up = std::max(most_rolled_up, fence.items.size());
      if (!fence.collapsed) fewest_open = std::min(fewest_open, fence.items.size());
    }
    EXPECT_LE(most_rolled_up, fewest_open) << c.what;
    EXPECT_GT(fences.size(), rolled_up(fences)) << c.what;
  }
}

// Five empty fences made one by one on a small screen the fences with items fill: each open fence with items rolled
// up or moved for them, so no item showed.
TEST(LayOutMonitor, EmptyFencesPackCloserBeforeAFenceWithItemsGivesWay) {
  const MonitorInfo monitor = work_monitor("display-0", 1024, 728);
  const DockSpace dock = dock_of({0, 0, 1024, 728}, dock_named_here());
  config::Config config;
  add_fences(config, monitor, dock, {12, 4, 9, 15, 6, 3, 11, 8, 14, 5, 7, 10, 2, 14});
  const std::vector<config::Fence> before = config.fences;
  for (int made = 0; made < 5; ++made) {
    const LayoutOutcome outcome = add_fences(config, monitor, dock, {0});
    EXPECT_FALSE(outcome.desktop_full) << "the bars find room packed closer";
    EXPECT_TRUE(config.fences.back().collapsed);
  }
  for (const config::Fence& fence : before) {
    const auto now = std::find_if(config.fences.begin(), config.fences.end(),
                                  [&](const config::Fence& f) { return f.id == fence.id; });
    if (!fence.collapsed) {
      EXPECT_EQ(std::tuple(now->x, now->y, now->h, now->collapsed), std::tuple(fence.x, fence.y, fence.h, false))
          << fence.id << " with " << fence.items.size() << " items: an open fence gave way";
    }
  }
}

}  // namespace
}  // namespace orivane::scanner
