/*
 * Checks the conversion of a window's logical position and size into a physical rectangle, with
 * two monitors of different scale.
 */
#include <gtest/gtest.h>

#include "program/page_host_setup.hpp"

namespace orivane::program {
namespace {

TEST(PageWindowRect, APlacedWindowTakesItsMonitorsScaleAndACentredOneSitsInThePrimaryWorkArea) {
  // The main monitor's bounds are physical pixels, its work area logical ones: 1920 * 1.5 is 2880.
  const std::vector<scanner::MonitorInfo> monitors{
      {.name = "left", .x = -1280, .y = 0, .w = 1280, .h = 1024, .scale = 1, .work = {0, 0, 1280, 984}},
      {.name = "main", .x = 0, .y = 0, .w = 2880, .h = 1620, .scale = 1.5, .work = {0, 0, 1920, 1040}, .primary = true},
  };
  // At scale 1.5, 100,50 becomes 150,75 and 400x300 becomes 600x450, so the far corner is 750,525.
  // Centred, 880x620 becomes 1320x930 in a work area of 2880x1560: (2880 - 1320) / 2 is 780 and
  // (1560 - 930) / 2 is 315.
  struct Case {
    const char* name;
    webshell::WindowOptions options;
    platform::Rect rect;
  } cases[] = {
      {"placed on the scaled monitor",
       webshell::WindowOptions("ball").position({100, 50}).inner_size({400, 300}),
       {150, 75, 750, 525}},
      {"placed on the other monitor",
       webshell::WindowOptions("ball").position({-1000, 10}).inner_size({400, 300}),
       {-1000, 10, -600, 310}},
      {"centred", webshell::WindowOptions("settings").centred().inner_size({880, 620}), {780, 315, 2100, 1245}},
      {"placed by the system", webshell::WindowOptions("settings").inner_size({880, 620}), {780, 315, 2100, 1245}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const webshell::WindowState window{c.options, c.options.position(), c.options.inner_size()};
    EXPECT_EQ(page_window_rect(window, monitors), c.rect);
  }
}

}  // namespace
}  // namespace orivane::program
