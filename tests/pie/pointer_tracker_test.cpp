/*
 * Checks how pointer samples become offsets from the pie's centre and when a press closes the pie.
 * The tracker itself is a plain step function that remembers the last sample, so most tests feed
 * it positions directly. The last test runs the real loop on a manual clock, where the generation
 * number decides whether a loop still belongs to the pie on screen.
 */
#include "pie/pointer_tracker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/manual_clock.hpp"
#include "pie/pie_popups.hpp"
#include "support/sim_world.hpp"

namespace orivane::pie {
namespace {

using pointer::Inside;

// An offset is the distance from the centre divided by the scale: x 1050 gives (1050 - 1000) /
// 1.25 = 40. The last press lies at (160, -80), about 179 from the centre and so beyond the radius
// of 170, while (80, 80) is only about 113 away.
TEST(PiePointerTracker, ReportsMovesInLogicalPixelsAndClosesOnANewPressOutside) {
  PointerTracker tracker({.generation = 1, .scale = 1.25, .radius = 170, .centre = {1000, 500}}, /*held=*/true);
  const struct {
    const char* what;
    platform::Point cursor;
    bool held;
    std::optional<PointerOffset> report;
    bool close;
  } steps[] = {
      {"the first sample is always reported", {1050, 500}, true, PointerOffset{40.0, 0.0}, false},
      {"standing still sends nothing", {1050, 500}, true, std::nullopt, false},
      {"a press held since the open never closes", {1500, 500}, true, PointerOffset{400.0, 0.0}, false},
      {"releasing outside", {1500, 500}, false, std::nullopt, false},
      {"a new press inside the disc", {1100, 600}, true, PointerOffset{80.0, 80.0}, false},
      {"released inside", {1100, 600}, false, std::nullopt, false},
      {"a new press outside closes", {1200, 400}, true, PointerOffset{160.0, -80.0}, true},
  };
  for (const auto& s : steps) {
    // The region answer is "failed" throughout, which must not matter while the disc's radius
    // alone decides.
    const auto step = tracker.step(s.cursor, s.held, Inside::failed);
    EXPECT_EQ(step.report, s.report) << s.what;
    EXPECT_EQ(step.close, s.close) << s.what;
  }
}

// The region's answer replaces the radius: x 600 lies far outside 170 and yet does not close, x 10
// lies well inside and does. The samples with the button up are needed in between, since only a
// change from up to down counts as a press.
TEST(PiePointerTracker, WithTheRunningListOutsideMeansOutsideTheWindowRegion) {
  PointerTracker tracker({.use_window_region = true, .scale = 1, .radius = 170, .centre = {0, 0}}, false);
  EXPECT_FALSE(tracker.step({600, 0}, true, Inside::yes).close) << "a press on a running row";
  EXPECT_FALSE(tracker.step({600, 0}, false, Inside::yes).close);
  EXPECT_FALSE(tracker.step({10, 0}, true, Inside::failed).close) << "an unreadable region never closes";
  EXPECT_FALSE(tracker.step({10, 0}, false, Inside::no).close);
  EXPECT_TRUE(tracker.step({10, 0}, true, Inside::no).close) << "inside the disc's radius but outside the region";
}

TEST(PiePointerTracker, FarCursorsDoNotOverflow) {
  // The difference is -2147483648 - 2147483647 = -4294967295, which does not fit in 32 bits, so it
  // has to be computed in a wider type. Dividing by the zero scale then gives no finite number.
  PointerTracker tracker({.scale = 0, .radius = 10, .centre = {2147483647, 0}}, false);
  const auto step = tracker.step({-2147483647 - 1, 0}, true, Inside::failed);
  ASSERT_TRUE(step.report);
  EXPECT_EQ((*step.report)[0], std::nullopt) << "an offset over a zero scale is no number";
  EXPECT_TRUE(step.close);
}

// The loop samples every 12 ms on the state's clock and closes the pie itself on a press outside.
TEST(PiePointerTracker, TheLoopClosesThePieOnItsClockAndStopsWhenThePieCloses) {
  testing::SimWorld sim;
  core::ManualClock clock;
  webshell::Application shell{{.announce = [](std::string_view) {}}};
  state::AppState state("C:\\data", config::Config{}, true, clock);
  const state::Desktop desktop{shell, state, sim.platform(), [] {}};
  // Polls against the real clock, because the loop's work runs on another thread; the 30 seconds
  // only limit a failing run.
  const auto wait_for = [](const auto& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    return done();
  };
  const auto press_at = [&](int x, int y, bool held) {
    sim.edit([&](boost::json::object& world) {
      world["pointer"] = {{"position", {x, y}}, {"buttons", held ? boost::json::array{"left"} : boost::json::array{}}};
    });
  };

  press_at(500, 500, false);
  state.pie.pie_shown = true;
  // A loop carries the generation it was started with. Every close raises the counter, so an older
  // loop can tell that its pie is gone.
  const auto generation = ++state.pie.pie_generation;
  start_pie_pointer_loop(desktop, {.generation = generation, .scale = 1, .radius = 170, .centre = {500, 500}});
  // Waits until the loop sleeps on the manual clock; only then does advancing the clock surely
  // wake it.
  clock.await_timed_waits(1);
  // The button was up when the loop started, so this is a new press, and 400 pixels from the
  // centre is well beyond the radius.
  press_at(900, 500, true);
  clock.advance(pointer_period);
  EXPECT_TRUE(wait_for([&] { return !state.pie.pie_shown.load(); }));
  EXPECT_GT(state.pie.pie_generation.load(), generation);

  // A tracker whose pie was closed by someone else ends at its next sample without closing anything.
  press_at(500, 500, false);
  state.pie.pie_shown = true;
  const auto second = ++state.pie.pie_generation;
  start_pie_pointer_loop(desktop, {.generation = second, .scale = 1, .radius = 170, .centre = {500, 500}});
  clock.await_timed_waits(1);
  // Raises only the generation, as a close would, and leaves the shown flag up, so that a close
  // made wrongly by the old loop would be visible in that flag.
  ++state.pie.pie_generation;
  press_at(900, 500, true);
  clock.advance(pointer_period);
  // Tasks due together run in order, so once this one ran the tracker's sample has too.
  std::atomic<bool> sampled{false};
  state.timers.schedule_after(std::chrono::milliseconds{0}, [&] { sampled = true; });
  ASSERT_TRUE(wait_for([&] { return sampled.load(); }));
  EXPECT_TRUE(state.pie.pie_shown.load());
}

}  // namespace
}  // namespace orivane::pie
