/*
 * Runs the guard's loop one pass at a time on a simulated desktop, with a manual clock and no
 * guard process. start() records the taskbars as they stand and builds a loop around that record.
 * Tests then feed commands or pointer states into pass() and read the resulting regions,
 * visibility and app-bar word back from the world. Since the record is what gets restored later, a
 * test that needs a particular user state sets it up before calling start().
 */
#include "taskbar/guard_loop.hpp"

#include <gtest/gtest.h>

#include "core/manual_clock.hpp"
#include "taskbar/restore.hpp"
#include "taskbar_world.hpp"

namespace orivane::taskbar {
namespace {

using Kind = GuardCommand::Kind;
using platform::Rect;
using platform::RegionWords;

constexpr const char* record_path = "C:\\Data\\taskbar-recovery.json";

const GuardCommand dock_on{Kind::dock, true};
const GuardCommand dock_off{Kind::dock, false};
const GuardCommand reveal{Kind::reveal};
const GuardCommand stop{Kind::stop};

class GuardLoopTest : public ::testing::Test {
 protected:
  GuardLoopTest() {
    world.put("C:\\Data\\keep", "");
    start();
  }

  // Saves the present state to the file and hands the same record to a new loop, replacing any
  // earlier one. It is a void method of its own because gtest's ASSERT macros cannot be used in a
  // constructor.
  void start() {
    Recovery saved{enumerate_taskbars(world.platform().windows), world.appbar()};
    ASSERT_TRUE(write_taskbar_recovery(world.platform().files, record_path, saved));
    loop.emplace(world.platform(), clock, record_path, saved);
  }
  GuardLoop::Next pass(const std::vector<GuardCommand>& commands = {}) { return *loop->pass(commands); }
  // Replaces the whole pointer state in one edit. An empty button list means that everything is
  // released.
  void press(const std::vector<std::string>& buttons, platform::Point at) {
    world.edit([&](boost::json::object& state) {
      boost::json::array held;
      for (const auto& b : buttons) held.push_back(boost::json::string(b));
      state["pointer"] = boost::json::object{{"position", boost::json::array{at.x, at.y}}, {"buttons", held}};
    });
  }
  // No value means that the window has no region at all, which differs from an empty Rect, the box
  // of a region that shows nothing. The mode table relies on this difference.
  std::optional<Rect> region_box(std::uint64_t handle) {
    const auto words = world.region_words(handle);
    if (!words) return std::nullopt;
    return platform::region_box(*platform::decode_region_data(*words));
  }

  testing::TaskbarWorld world;
  core::ManualClock clock;
  std::optional<GuardLoop> loop;
};

// Commands in one list are handled in a single pass, so the table also shows how they combine. A
// reveal gives the primary bar its saved region back, and as none was saved the expected box is
// std::nullopt.
TEST_F(GuardLoopTest, EachModeBringsTheTaskbarsToItsShape) {
  const Rect notify_area{1700, 0, 1920, 48};
  const struct {
    const char* name;
    std::vector<GuardCommand> commands;
    std::optional<Rect> primary_box;
    bool secondary_visible;
    std::uint32_t appbar;
  } cases[] = {
      {"dock off: the notification area alone", {}, notify_area, false, 2},
      {"dock on: an empty auto-hidden bar", {dock_on}, Rect{}, false, 3},
      {"the last dock line of a drain wins", {dock_on, dock_off}, notify_area, false, 2},
      {"revealed: saved regions, every bar shown", {reveal}, std::nullopt, true, 2},
      {"revealed while docked: auto-hide stays", {dock_on, reveal}, std::nullopt, true, 3},
  };
  for (const auto& c : cases) {
    start();
    EXPECT_EQ(pass(c.commands), GuardLoop::Next::go_on);
    EXPECT_EQ(region_box(testing::primary_bar), c.primary_box) << c.name;
    EXPECT_TRUE(world.info(testing::primary_bar).visible) << c.name;
    EXPECT_EQ(world.info(testing::secondary_bar).visible, c.secondary_visible) << c.name;
    EXPECT_EQ(world.appbar(), c.appbar) << c.name;
    // Puts the world back before the next case. Otherwise the next start() would record this
    // case's cropped or hidden bars as the user's own state.
    restore_taskbar_from_recovery(world.platform(), loop->record(), record_path);
  }
}

TEST_F(GuardLoopTest, ASteadyStateChangesNothing) {
  for (const auto& commands : {std::vector<GuardCommand>{}, {dock_on}, {reveal}}) {
    start();
    pass(commands);
    // The first pass has brought the bars into shape, so the two that follow have nothing left to
    // do. Text and stamp are both compared, so that a write which leaves the same text can still
    // show up in the stamp.
    const auto before = world.state_text();
    const auto stamp = world.state_stamp();
    pass();
    pass();
    EXPECT_EQ(world.state_text(), before);
    EXPECT_EQ(world.state_stamp(), stamp);
    restore_taskbar_from_recovery(world.platform(), loop->record(), record_path);
  }
}

TEST_F(GuardLoopTest, StopInADrainLeavesWithoutAnotherPass) {
  // The stop cancels the whole drain, including the `dock_on` ahead of it: no region is set and
  // the app-bar word stays at 2.
  EXPECT_EQ(pass({dock_on, stop, dock_off}), GuardLoop::Next::stop);
  EXPECT_EQ(world.region_words(testing::primary_bar), std::nullopt);
  EXPECT_EQ(world.appbar(), 2u);
}

TEST_F(GuardLoopTest, UsersAutoHideFollowsTheDockAndComesBack) {
  ASSERT_TRUE(world.platform().windows.set_appbar_state(3));
  // The constructor already recorded an app-bar word of 2, so a second start() is needed to make 3
  // the saved value. The guard then moves it between 2 and 3 with the dock, and only the restore
  // brings the user's 3 back.
  start();
  const struct {
    std::vector<GuardCommand> commands;
    std::uint32_t appbar;
  } steps[] = {{{}, 2}, {{dock_on}, 3}, {{dock_off}, 2}};
  for (const auto& step : steps) {
    pass(step.commands);
    EXPECT_EQ(world.appbar(), step.appbar);
  }
  restore_taskbar_from_recovery(world.platform(), loop->record(), record_path);
  EXPECT_EQ(world.appbar(), 3u);
}

TEST_F(GuardLoopTest, RevealMovesTheCursorToTheBarAndEndsOnALaterPressAway) {
  press({}, {500, 500});
  pass({reveal});
  EXPECT_EQ(*world.platform().windows.cursor_position(), (platform::Point{1919, 1079}));
  // The steps build on each other, because a press counts only when the button was up in the pass
  // before. The second step is 400 ms after the reveal and past the grace, yet the button is still
  // held from the first, so nothing ends. Each release arms the next press.
  const struct {
    const char* name;
    std::chrono::milliseconds after;
    std::vector<std::string> buttons;
    platform::Point at;
    bool still_revealing;
  } steps[] = {
      {"press away within the grace", std::chrono::milliseconds(100), {"left"}, {500, 500}, true},
      {"held on: not a new press", std::chrono::milliseconds(300), {"left"}, {500, 500}, true},
      {"released", std::chrono::milliseconds(0), {}, {500, 500}, true},
      {"press on the taskbar", std::chrono::milliseconds(0), {"right"}, {100, 1050}, true},
      {"released again", std::chrono::milliseconds(0), {}, {100, 1050}, true},
      {"press away", std::chrono::milliseconds(0), {"left"}, {500, 500}, false},
  };
  for (const auto& step : steps) {
    clock.advance(step.after);
    press(step.buttons, step.at);
    pass();
    EXPECT_EQ(loop->revealing(), step.still_revealing) << step.name;
  }
  // The pass that ends the reveal also hides the secondary bar again.
  EXPECT_FALSE(world.info(testing::secondary_bar).visible);
}

TEST_F(GuardLoopTest, APressOnAShellPanelKeepsTheReveal) {
  world.edit([](boost::json::object& state) {
    // The panel covers 1500 to 1900 by 600 to 1000, so the press at (1600, 700) falls inside it.
    state["windows"].as_array().insert(
        state["windows"].as_array().begin(),
        testing::TaskbarWorld::window(0x50000, 0, "ControlCenterWindow", {1500, 600, 1900, 1000}, true));
  });
  press({}, {1600, 700});
  pass({reveal});
  // 400 ms is past the grace, as the steps of the previous test show, so it is the panel that
  // keeps the reveal alive and not the timing.
  clock.advance(std::chrono::milliseconds(400));
  press({"left"}, {1600, 700});
  pass();
  EXPECT_TRUE(loop->revealing());
}

TEST_F(GuardLoopTest, ATaskbarMadeAnewIsAddedToTheRecordWithItsPredecessorsVisibility) {
  // Explorer restarted: the secondary bar (hidden before the guard) comes back as a new, visible window.
  ASSERT_TRUE(world.platform().windows.show({testing::secondary_bar}, platform::Visibility::hidden));
  // Recording again after the bar was hidden stores it as not visible, the value its successor
  // must inherit.
  start();
  pass();
  world.edit([](boost::json::object& state) {
    auto& windows = state["windows"].as_array();
    for (auto& w : windows) {
      if (w.as_object()["handle"] != testing::secondary_bar) continue;
      w.as_object()["handle"] = 0x60000;
      w.as_object()["visible"] = true;
    }
  });
  pass();
  // Reads the file and not the loop's own copy, which proves that the pass wrote the addition out.
  // The old entry stays at index 1, and the new one is appended as not visible although its window
  // is showing.
  const auto record = read_recovery(*world.platform().files.read_file(record_path));
  ASSERT_TRUE(record);
  ASSERT_EQ(record->windows.size(), 3u);
  EXPECT_EQ(record->windows[2].handle, 0x60000u);
  EXPECT_FALSE(record->windows[2].visible);
  EXPECT_EQ(record->windows[1].handle, testing::secondary_bar);
}

TEST_F(GuardLoopTest, AVerticalBarGetsItsSavedRegionInsteadOfACrop) {
  // 62 wide and 1080 high makes the bar vertical. It had no region when recorded, so getting its
  // saved region means having none.
  ASSERT_TRUE(world.platform().windows.set_rect({testing::primary_bar}, {0, 0, 62, 1080}));
  start();
  pass();
  EXPECT_EQ(world.region_words(testing::primary_bar), std::nullopt);
}

TEST_F(GuardLoopTest, AShownBarIsHeldInsideItsMonitor) {
  // The bar reaches down to 1040 and is expected to end at 1024, so it moves up by 16 and keeps
  // its height of 40. The reveal is needed because the secondary bar is otherwise hidden.
  ASSERT_TRUE(world.platform().windows.set_rect({testing::secondary_bar}, {1920, 1000, 3200, 1040}));
  pass({reveal});
  EXPECT_EQ(world.info(testing::secondary_bar).rect, (Rect{1920, 984, 3200, 1024}));
}

}  // namespace
}  // namespace orivane::taskbar
