/*
 * Pins the arithmetic that places the pie and the run bar on a monitor and cuts the pie's window
 * to its visible shape. The inputs are plain values, so no world or shell is needed. Logical
 * lengths are multiplied by the monitor's scale, and for the pie by its size percentage too, then
 * rounded. Placements are in physical screen pixels, whereas region shapes count from the window's
 * own corner. A region is derived from a placement, so its test places the pie first, with the
 * same look.
 */
#include "pie/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orivane::pie {
namespace {

using platform::Point;
using Op = platform::RegionShape::Op;

// Leaves the work area at its default, as the pie cases do not set one; the run bar cases add
// their own.
scanner::MonitorInfo monitor(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, double scale = 1) {
  return {.name = "display-0", .x = x, .y = y, .w = w, .h = h, .scale = scale};
}

// At 120 % and scale 1.5 the factor is 1.8: the radius 170 becomes 306 and the half side 180
// becomes 324, so the window is 648 wide and starts at 1000 - 324 = 676. In the first corner case
// the centre moves from (3, 2) to (180, 180), which keeps the whole square on the monitor. With
// the running list the window is 1000 wide: for a cursor at x 400 it spans 40 to 1040 with the
// disc first, and near the right edge 920 to 1920 with the disc last.
TEST(PieGeometry, PlacesTheDiscOnTheMonitorUnderTheCursor) {
  const struct {
    const char* what;
    Point cursor;
    scanner::MonitorInfo monitor;
    PieLook look;
    // The window's corner, width and height, the disc's centre on the screen, its radius, half the
    // side of its square, and the side the running list is on, empty without one.
    PiePlacement expected;
  } cases[] = {
      {"in the middle", {960, 540}, monitor(0, 0, 1920, 1080), {}, {{780, 360}, 360, 360, {960, 540}, 170, 180, ""}},
      {"top-left corner pulled in",
       {3, 2},
       monitor(0, 0, 1920, 1080),
       {},
       {{0, 0}, 360, 360, {180, 180}, 170, 180, ""}},
      {"bottom-right corner of a second monitor",
       {3839, 1079},
       monitor(1920, 0, 1920, 1080),
       {.style = "compact"},
       {{3480, 720}, 360, 360, {3660, 900}, 130, 180, ""}},
      {"a monitor smaller than the pie is centred on",
       {10, 10},
       monitor(0, 0, 300, 200),
       {},
       {{-30, -80}, 360, 360, {150, 100}, 170, 180, ""}},
      {"120 % at scale 1.5",
       {1000, 800},
       monitor(0, 0, 2880, 1620, 1.5),
       {.size_percent = 120},
       {{676, 476}, 648, 648, {1000, 800}, 306, 324, ""}},
      {"dial at 80 %",
       {500, 500},
       monitor(0, 0, 1920, 1080),
       {.size_percent = 80, .style = "dial"},
       {{356, 356}, 288, 288, {500, 500}, 122, 144, ""}},
      {"the running list fits to the right",
       {400, 500},
       monitor(0, 0, 1920, 1080),
       {.running = true},
       {{40, 320}, 1000, 360, {220, 500}, 170, 180, "right"}},
      {"near the right edge the list goes left",
       {1800, 500},
       monitor(0, 0, 1920, 1080),
       {.running = true},
       {{920, 320}, 1000, 360, {1740, 500}, 170, 180, "left"}},
      {"the running layout wider than the monitor starts at its left edge",
       {400, 300},
       monitor(0, 0, 800, 600),
       {.running = true},
       {{0, 120}, 1000, 360, {820, 300}, 170, 180, "left"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(place_pie(c.cursor, c.monitor, c.look), c.expected) << c.what;
  }
}

TEST(PieGeometry, RadiusByStyleAndRoundingAwayFromZero) {
  EXPECT_EQ(pie_radius("ring"), 170);
  EXPECT_EQ(pie_radius("compact"), 130);
  EXPECT_EQ(pie_radius("dial"), 152);
  EXPECT_EQ(pie_radius("something else"), 170);
  // Halves go away from zero, values beyond 32 bits stop at the limits, and NaN becomes 0.
  EXPECT_EQ(round_pixels(2.5), 3);
  EXPECT_EQ(round_pixels(-2.5), -3);
  EXPECT_EQ(round_pixels(1e12), 2147483647);
  EXPECT_EQ(round_pixels(-1e12), -2147483648LL);
  EXPECT_EQ(round_pixels(std::nan("")), 0);
}

TEST(PieGeometry, TheRegionCutsTheWindowToTheDisc) {
  // The bounds leave out their right and bottom edges, hence the + 1: centre 180 and radius 170
  // give 10 to 351, which covers pixels 10 to 350, evenly about 180.
  const auto at = [](std::int32_t c, std::int32_t r, Op op) {
    return platform::RegionShape{
        .kind = platform::RegionShape::Kind::ellipse, .rect = {c - r, c - r, c + r + 1, c + r + 1}, .op = op};
  };
  const auto ring_look = PieLook{};
  const auto ring = place_pie({900, 500}, monitor(0, 0, 1920, 1080), ring_look);
  EXPECT_EQ(pie_region(ring, ring_look, 1), (platform::Region{at(180, 170, Op::add)}));

  const auto dial_look = PieLook{.size_percent = 100, .style = "dial"};
  const auto dial = place_pie({900, 500}, monitor(0, 0, 3840, 2160, 2), dial_look);
  // The shapes apply in order: the outer disc, a hole cut out of it, then the hub put back. Adding
  // the hub before the hole would cut it away again. At scale 2 the dial's radius of 152 becomes
  // 304, about the centre 360.
  EXPECT_EQ(pie_region(dial, dial_look, 2),
            (platform::Region{at(360, 304, Op::add), at(360, 176, Op::subtract), at(360, 72, Op::add)}));

  const auto running_look = PieLook{.running = true};
  EXPECT_FALSE(pie_region(place_pie({900, 500}, monitor(0, 0, 1920, 1080), running_look), running_look, 1))
      << "the running layout's page sets its own region";
}

TEST(PieGeometry, TheRunBarSitsAtTheWorkAreasTopLeft) {
  const auto with_work = [](scanner::MonitorInfo m, scanner::WorkArea work) {
    m.work = work;
    return m;
  };
  // Work areas are logical and relative to their monitor. In the last case 48 * 1.25 = 60, so the
  // bar starts at 1920 + 60 = 1980 and is 440 * 1.25 = 550 wide; its height of 864 * 1.25 = 1080
  // would fill the monitor and is cut to 1079. A work area narrower than 440 sets the width
  // itself.
  const struct {
    const char* what;
    scanner::MonitorInfo monitor;
    RunbarPlacement expected;
  } cases[] = {
      {"1920 x 1040 logical at 1.5",
       with_work(monitor(0, 0, 2880, 1620, 1.5), {0, 0, 1920, 1040}),
       {{0, 0}, 660, 1560}},
      {"never as tall as the monitor", with_work(monitor(0, 0, 1920, 1080), {0, 0, 1920, 1080}), {{0, 0}, 440, 1079}},
      {"a narrow work area", with_work(monitor(100, 50, 400, 800), {0, 0, 300, 760}), {{100, 50}, 300, 760}},
      {"a taskbar on the left of a second monitor",
       with_work(monitor(1920, 0, 1920, 1080, 1.25), {48, 0, 1824, 864}),
       {{1980, 0}, 550, 1079}},
  };
  for (const auto& c : cases) EXPECT_EQ(place_runbar(c.monitor), c.expected) << c.what;
}

}  // namespace
}  // namespace orivane::pie
