/*
 * Two platforms opened on the same simulated world folder stand for two programs, and a change
 * made through one is checked through the other. The first test pins a window top-most, lets both
 * sides try to move it away, then unpins it. The second plants a failure in the world state and
 * checks which window calls it reaches.
 */
#include <gtest/gtest.h>

#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

bool top_most(Windows& windows, WindowHandle window) {
  return (windows.info(window)->ex_style & window_ex_style::topmost) != 0;
}

TEST(ZOrderPin, APinnedWindowStaysTopMostWhoeverMovesIt) {
  SimWorld sim;
  auto& ours = sim.platform().windows;
  auto other = make_platform({.sim_root = sim.root().string()});
  ASSERT_TRUE(other);
  auto& theirs = (*other)->windows;
  const auto window = *ours.create_window({.class_name = "Orivane", .rect = {0, 0, 100, 100}, .visible = true});
  ASSERT_TRUE(ours.pin_topmost(window, true));
  ASSERT_TRUE(ours.set_z_order(window, ZPlace::topmost));

  // The style is read through the side that did not make the move, so the pin must hold in the
  // shared world and not just in the caller's memory.
  for (const auto place : {ZPlace::bottom, ZPlace::not_topmost, ZPlace::top}) {
    SCOPED_TRACE(static_cast<int>(place));
    ASSERT_TRUE(theirs.set_z_order(window, place));
    EXPECT_TRUE(top_most(ours, window));
    ASSERT_TRUE(ours.set_z_order(window, place));
    EXPECT_TRUE(top_most(theirs, window));
  }
  // Another program's top-most window may still come above it: the band is kept, not the first place.
  const auto notepad = *theirs.create_window(
      {.class_name = "Notepad", .rect = {0, 0, 10, 10}, .ex_style = window_ex_style::topmost, .visible = true});
  EXPECT_EQ(ours.top_level_windows().front(), notepad);

  // With the pin gone, the same bottom request that the loop saw resisted clears the style and
  // puts the window last.
  ASSERT_TRUE(ours.pin_topmost(window, false));
  ASSERT_TRUE(theirs.set_z_order(window, ZPlace::bottom));
  EXPECT_FALSE(top_most(ours, window));
  EXPECT_EQ(ours.top_level_windows().back(), window);
}

TEST(ZOrderPin, WindowCallsFailAsTheWorldSays) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  const auto window = *windows.create_window({.class_name = "Orivane", .rect = {0, 0, 100, 100}});
  // Failures are keyed by call name, so set_rect fails with code 5, read back as access_denied,
  // while show still works. The refused move must leave the rectangle as created.
  sim.edit([](boost::json::object& s) {
    s["failures"].emplace_object()["windows.set_rect"] = boost::json::object{{"code", 5}, {"message", "Denied."}};
  });
  const auto moved = windows.set_rect(window, {1, 1, 2, 2});
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error().code, error_code::access_denied);
  EXPECT_EQ(windows.info(window)->rect, (Rect{0, 0, 100, 100}));
  EXPECT_TRUE(windows.show(window, Visibility::shown));
}

}  // namespace
}  // namespace orivane::platform
