/*
 * Checks where the floating ball is placed and when its window exists. The PlaceBall tests pass
 * hand-made monitor records to place_ball and compare pure geometry. The ShowBallWindow tests
 * change the setting in the shared state, call show_ball_window, and compare the simulated window
 * system with the app's own window list. Each call works from the setting it finds, so a test
 * stores the setting first, then calls, then settles before it looks for a window.
 */
#include "overlay/ball.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "overlay/monitors.hpp"
#include "window_layer/layer_fixture.hpp"

namespace orivane::testing {
namespace {

namespace ex_style = platform::window_ex_style;
using overlay::BallPlacement;
using overlay::place_ball;
using overlay::show_ball_window;
using Point = std::array<std::int32_t, 2>;

// The position and size are physical pixels, while the work area is in scaled units counted from
// the monitor's own corner: 1040 physical pixels at scale 1.5 are passed as 1040 / 1.5, and a
// monitor at x 1920 still has a work area starting at 0.
scanner::MonitorInfo monitor(std::int32_t x, double scale, scanner::WorkArea work, bool primary) {
  return {.name = "m",
          .label = "overlay-0",
          .x = x,
          .y = 0,
          .w = 1920,
          .h = 1080,
          .scale = scale,
          .work = work,
          .primary = primary};
}

// The window is centred on the ball's point and grows with the scale: 520 by 760 at scale 1, so
// the point 1856, 644 gives 1596 to 2116 and 264 to 1024. The region is relative to the window and
// cuts out the middle circle: 222 + 76 / 2 = 260, half of 520. The default point keeps 64 scaled
// units from the right edge, which is 96 pixels at scale 1.5. Nothing is clamped: the second
// monitor's window starts at y -660. Without a primary monitor there is no placement, even for a
// usable saved point.
TEST(PlaceBall, SavedPointOrTheDefaultSpotNearThePrimaryWorkAreasRightEdge) {
  const auto at_one = monitor(0, 1, {0, 0, 1920, 1040}, true);
  const auto at_one_and_half = monitor(0, 1.5, {0, 0, 1280, 1040 / 1.5}, true);
  const auto second = monitor(1920, 2, {0, 0, 960, 540}, false);
  struct Case {
    std::string name;
    std::vector<scanner::MonitorInfo> monitors;
    std::optional<Point> saved;
    std::optional<BallPlacement> expected;
  } cases[] = {
      {"default at scale 1",
       {at_one},
       std::nullopt,
       BallPlacement{{1856, 644}, 1, {1596, 264, 2116, 1024}, {.x = 222, .y = 342, .w = 76, .h = 76, .ellipse = true}}},
      {"default at scale 1.5",
       {at_one_and_half},
       std::nullopt,
       BallPlacement{
           {1824, 644}, 1.5, {1434, 74, 2214, 1214}, {.x = 333, .y = 513, .w = 114, .h = 114, .ellipse = true}}},
      {"saved point on the second monitor takes its scale",
       {at_one, second},
       Point{2000, 100},
       BallPlacement{
           {2000, 100}, 2, {1480, -660, 2520, 860}, {.x = 444, .y = 684, .w = 152, .h = 152, .ellipse = true}}},
      {"saved point on an unplugged monitor",
       {at_one},
       Point{2500, 100},
       BallPlacement{{1856, 644}, 1, {1596, 264, 2116, 1024}, {.x = 222, .y = 342, .w = 76, .h = 76, .ellipse = true}}},
      {"no monitors", {}, Point{10, 10}, std::nullopt},
      {"no primary", {second}, Point{2000, 100}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(place_ball(c.monitors, c.saved), c.expected);
  }
}

// NaN fails every ordered comparison and infinity passes a plain "greater than zero", so both are
// tried beside zero and a negative scale.
TEST(PlaceBall, AnUnusableScaleCountsAsOne) {
  for (const double scale : {0.0, -2.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(scale);
    const auto place = place_ball({monitor(0, scale, {0, 0, 1920, 1040}, true)}, std::nullopt);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->scale, 1);
    EXPECT_EQ(place->window, (platform::Rect{1596, 264, 2116, 1024}));
  }
}

struct BallFixture : LayerFixture {
  BallFixture() { set_monitors({monitor_record("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true)}); }
  // Leaving out the point also clears one saved earlier.
  void set_ball(bool on, std::optional<Point> saved = std::nullopt) {
    state.main.with([&](auto& main) {
      main.config.settings.show_ball = on;
      main.config.ball = saved;
    });
  }
  // Counts by title in the window system, because a lookup by label returns one window and would
  // not reveal a duplicate.
  std::size_t balls_in_world() {
    std::size_t count = 0;
    const auto now = world.state();
    for (const auto& window : now.at("windows").as_array()) {
      if (window.at("title") == "Orivane Ball") ++count;
    }
    return count;
  }
};

TEST(ShowBallWindow, FollowsTheSettingAndComesBackAtTheSavedPoint) {
  BallFixture fixture;
  show_ball_window(fixture.desktop);
  EXPECT_EQ(fixture.balls_in_world(), 0u) << "off by default";

  fixture.set_ball(true);
  show_ball_window(fixture.desktop);
  fixture.settle();
  auto native = fixture.native("ball");
  EXPECT_EQ(native.at("rect"), (json::array{1596, 264, 2116, 1024}));
  EXPECT_TRUE(native.at("visible").as_bool());
  // app_window is in the mask but not in the expected value, which proves that it is absent.
  EXPECT_EQ(fixture.ex_style("ball") &
                (ex_style::topmost | ex_style::tool_window | ex_style::no_activate | ex_style::app_window),
            ex_style::topmost | ex_style::tool_window | ex_style::no_activate);
  // The right and bottom edges are one past 222 + 76 and 342 + 76, hence 299 and 419.
  EXPECT_EQ(
      native.at("region"),
      (json::array{json::object{
          {"kind", "ellipse"}, {"rect", json::array{222, 342, 299, 419}}, {"corner_width", 0}, {"corner_height", 0}}}));
  EXPECT_EQ(native.at("owner"), 0) << "the ball floats above everything, not in the desktop layer";
  const auto page = *fixture.app.windows().get("ball");
  EXPECT_EQ(page.options.title(), "Orivane Ball");
  EXPECT_TRUE(page.visible);
  EXPECT_FALSE(page.focused);
  EXPECT_TRUE(fixture.state.window_layer.own_windows.contains(*overlay::native_window(fixture.state, "ball")));

  fixture.set_ball(true, Point{600, 500});
  show_ball_window(fixture.desktop);
  EXPECT_EQ(fixture.native("ball").at("rect"), (json::array{1596, 264, 2116, 1024})) << "an existing ball stays put";

  fixture.set_ball(false, Point{600, 500});
  show_ball_window(fixture.desktop);
  fixture.settle();
  EXPECT_EQ(fixture.balls_in_world(), 0u);
  EXPECT_FALSE(fixture.app.windows().get("ball"));

  // Only a newly built ball takes the saved point: 600 - 260 = 340 and 500 - 380 = 120.
  fixture.set_ball(true, Point{600, 500});
  show_ball_window(fixture.desktop);
  fixture.settle();
  EXPECT_EQ(fixture.native("ball").at("rect"), (json::array{340, 120, 860, 880}));
  EXPECT_TRUE(fixture.app.windows().get("ball"));
}

TEST(ShowBallWindow, QuickTogglesEndWithTheLastSettingAndOneBall) {
  BallFixture fixture;
  // The rounds share one fixture, so the second starts with a ball present and the third without
  // one.
  for (const bool last : {true, false, true}) {
    SCOPED_TRACE(last);
    std::vector<std::thread> toggles;
    for (int i = 0; i < 4; ++i) {
      fixture.set_ball(i % 2 == 0);
      toggles.emplace_back([&] { show_ball_window(fixture.desktop); });
    }
    // Stored before the last call starts, so at least that call sees the final setting, whatever
    // order the threads run in.
    fixture.set_ball(last);
    toggles.emplace_back([&] { show_ball_window(fixture.desktop); });
    for (auto& toggle : toggles) toggle.join();
    fixture.settle();
    EXPECT_EQ(fixture.balls_in_world(), last ? 1u : 0u);
    EXPECT_EQ(fixture.app.windows().get("ball").has_value(), last);
  }
}

TEST(ShowBallWindow, NoMonitorsNoBall) {
  BallFixture fixture;
  fixture.world.edit([](json::object& s) {
    // The failure is planted before the overlay windows are applied, and the ball is asked for
    // only after that.
    s["failures"].emplace_object()["monitors.list"] = json::object{{"code", 5}, {"message", "no"}};
  });
  overlay::apply_overlay_windows(fixture.desktop);
  fixture.set_ball(true);
  show_ball_window(fixture.desktop);
  fixture.settle();
  EXPECT_EQ(fixture.balls_in_world(), 0u);
}

}  // namespace
}  // namespace orivane::testing
