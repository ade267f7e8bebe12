#include "overlay/lift.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "overlay/own_window.hpp"
#include "overlay/own_window_handles.hpp"
#include "window_layer/layer_fixture.hpp"

namespace orivane::testing {
namespace {

using overlay::covered_sample_points;
using overlay::is_lifted;
using overlay::is_rect_covered;
using overlay::Lift;
using overlay::LogicalRect;
using overlay::overlay_raise;
using platform::Point;

const json::array one_monitor{monitor_record("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, 96, true)};

struct LiftFixture : LayerFixture {
  LiftFixture() { set_monitors(one_monitor); }
  platform::WindowHandle overlay() { return *overlay::native_window(state, "overlay-0"); }
  bool top_most() { return (ex_style("overlay-0") & platform::window_ex_style::topmost) != 0; }
  std::uint64_t owner() { return native("overlay-0").at("owner").to_number<std::uint64_t>(); }
  std::uint64_t progman() { return world.platform().windows.find_top_level("Progman")->value; }
  std::size_t lifted_count() {
    std::lock_guard guard(state.window_layer.lifted_lock);
    return state.window_layer.lifted_windows.size();
  }
  void raise(std::string_view label, bool on) {
    overlay_raise(desktop, label, on ? Lift::raise : Lift::lower);
    settle();
  }
};

TEST(OverlayRaise, RaisingTwiceListsOnceAndLoweringReattaches) {
  LiftFixture fixture;
  fixture.raise("overlay-0", true);
  fixture.raise("overlay-0", true);
  EXPECT_EQ(fixture.lifted_count(), 1u);
  EXPECT_TRUE(fixture.top_most());
  EXPECT_EQ(fixture.owner(), 0u) << "an owned window cannot rise above other programs' top-most windows";
  EXPECT_EQ(fixture.world.platform().windows.top_level_windows().front(), fixture.overlay());

  fixture.raise("overlay-0", false);
  EXPECT_EQ(fixture.lifted_count(), 0u);
  EXPECT_FALSE(fixture.top_most());
  EXPECT_EQ(fixture.owner(), fixture.progman());
  EXPECT_EQ(fixture.world.platform().windows.top_level_windows().back(), fixture.overlay());
  EXPECT_EQ(fixture.state.overlay_host.copy().value, fixture.progman());
}

TEST(OverlayRaise, OnlyAnOverlaysPageRaises) {
  LiftFixture fixture;
  fixture.raise("collection", true);
  fixture.raise("settings", true);
  EXPECT_EQ(fixture.lifted_count(), 0u);
  EXPECT_FALSE(fixture.top_most());
}

TEST(OverlayRaise, ThePinHoldsAgainstAnotherProgramUntilLowered) {
  LiftFixture fixture;
  // The other program works on the same world through a platform of its own.
  auto other = platform::make_platform({.sim_root = fixture.world.root().string()});
  ASSERT_TRUE(other);
  auto& their_windows = (*other)->windows;
  const auto theirs = their_windows.create_window({.class_name = "Notepad",
                                                   .rect = {0, 0, 800, 600},
                                                   .ex_style = platform::window_ex_style::topmost,
                                                   .visible = true});
  ASSERT_TRUE(theirs);

  fixture.raise("overlay-0", true);
  ASSERT_TRUE(their_windows.set_z_order(*theirs, platform::ZPlace::topmost));
  ASSERT_TRUE(their_windows.set_z_order(fixture.overlay(), platform::ZPlace::bottom));
  ASSERT_TRUE(their_windows.set_z_order(fixture.overlay(), platform::ZPlace::not_topmost));
  EXPECT_TRUE(fixture.top_most()) << "pushed down by another program, it stays top-most";

  fixture.raise("overlay-0", false);
  ASSERT_TRUE(their_windows.set_z_order(fixture.overlay(), platform::ZPlace::topmost));
  ASSERT_TRUE(their_windows.set_z_order(fixture.overlay(), platform::ZPlace::bottom));
  EXPECT_FALSE(fixture.top_most()) << "lowered, the pin no longer holds";
}

TEST(OverlayRaise, APageThatReloadsOrLeavesGivesTheMonitorBack) {
  LiftFixture fixture;
  fixture.raise("overlay-0", true);
  ASSERT_TRUE(fixture.world.platform().windows.set_region(fixture.overlay(), std::nullopt));
  overlay::release_page_hold(fixture.desktop, "overlay-0");
  EXPECT_FALSE(is_lifted(fixture.state, fixture.overlay()));
  EXPECT_FALSE(fixture.top_most());
  EXPECT_EQ(fixture.native("overlay-0").at("region"), json::array{});

  // An overlay that was not raised keeps the region its page gave it.
  ASSERT_TRUE(fixture.world.platform().windows.set_region(fixture.overlay(), std::nullopt));
  overlay::release_page_hold(fixture.desktop, "overlay-0");
  EXPECT_TRUE(fixture.native("overlay-0").at("region").is_null());
}

TEST(CoveredSamplePoints, TheCentreThenTheInsetCorners) {
  using Points = std::array<platform::Point, 5>;
  const auto big = std::numeric_limits<double>::max();
  struct Case {
    std::string name;
    platform::Point origin;
    double scale;
    LogicalRect rect;
    Points expected;
  } cases[] = {
      {"inset 6", {0, 0}, 1, {100, 200, 50, 30}, Points{{{125, 215}, {106, 206}, {144, 206}, {106, 224}, {144, 224}}}},
      {"a 4 by 40 rectangle insets by half its width",
       {0, 0},
       1,
       {10, 10, 4, 40},
       Points{{{12, 30}, {12, 12}, {12, 12}, {12, 48}, {12, 48}}}},
      {"scaled and offset by the window's position",
       {1920, 0},
       1.5,
       {10, 10, 20, 20},
       Points{{{1950, 30}, {1944, 24}, {1956, 24}, {1944, 36}, {1956, 36}}}},
      {"an unusable scale counts as 1",
       {0, 0},
       0,
       {10, 10, 20, 20},
       Points{{{20, 20}, {16, 16}, {24, 16}, {16, 24}, {24, 24}}}},
      {"far outside the screen is clamped",
       {2147483000, 0},
       1,
       {big / 4, -big / 4, 10, 10},
       Points{{{2147483647, -2147483648},
               {2147483647, -2147483648},
               {2147483647, -2147483648},
               {2147483647, -2147483648},
               {2147483647, -2147483648}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(covered_sample_points(c.origin, c.scale, c.rect), c.expected);
  }
}

TEST(IsRectCovered, OnlyAnotherProgramsWindowCovers) {
  LiftFixture fixture;
  const LogicalRect middle{900, 500, 100, 50};
  const LogicalRect over_taskbar{900, 1040, 100, 30};  // the default taskbar spans 0,1032 to 1920,1080
  EXPECT_FALSE(is_rect_covered(fixture.desktop, "overlay-0", middle)) << "the desktop itself (Progman) is under it";
  EXPECT_TRUE(is_rect_covered(fixture.desktop, "overlay-0", over_taskbar));
  EXPECT_FALSE(is_rect_covered(fixture.desktop, "collection", over_taskbar)) << "only overlays ask";

  const std::int64_t ours = fixture.world.platform().processes.own_process_id();
  struct Case {
    std::string name;
    std::string class_name;
    std::int64_t pid;
    bool covers;
  } cases[] = {{"Explorer's WorkerW", "WorkerW", 4120, false},
               {"a Progman of another desktop", "Progman", 4120, false},
               {"a window of ours (another overlay)", "Orivane", ours, false},
               {"another program's window", "Notepad", 7777, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LiftFixture covered;
    covered.other_window(c.class_name, {0, 0, 1920, 1000}, c.pid);
    EXPECT_EQ(is_rect_covered(covered.desktop, "overlay-0", middle), c.covers);
  }
}

TEST(OwnWindowHandles, OverlaysCollectionAndBallButNeverSettings) {
  LiftFixture fixture;
  const auto window = platform::NewWindow{.class_name = "Orivane", .rect = {0, 0, 10, 10}};
  const auto settings = overlay::ensure_native_window(fixture.desktop, "settings", window);
  const auto ball = overlay::ensure_native_window(fixture.desktop, "ball", window);
  ASSERT_TRUE(settings && ball);
  overlay::refresh_own_window_handles(fixture.desktop);
  const auto& own = fixture.state.window_layer.own_windows;
  EXPECT_EQ(own.copy(), (std::set<platform::WindowHandle>{fixture.overlay(), *ball}));
  EXPECT_EQ(fixture.state.window_layer.explorer_process_id, 4120u);

  // Explorer gone: the id stays, the set is still rebuilt.
  const auto progman = *fixture.world.platform().windows.find_top_level("Progman");
  ASSERT_TRUE(fixture.world.platform().windows.destroy_window(progman));
  overlay::close_own_window(fixture.desktop, "ball");
  overlay::refresh_own_window_handles(fixture.desktop);
  EXPECT_EQ(own.copy(), std::set<platform::WindowHandle>{fixture.overlay()});
  EXPECT_EQ(fixture.state.window_layer.explorer_process_id, 4120u);
}

}  // namespace
}  // namespace orivane::testing
