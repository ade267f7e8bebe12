/*
 * Checks how the system's monitor records become the program's own monitor list, and how the space
 * of a taskbar is given back to the work area. The enumeration tests write records, or a failure,
 * into a simulated world and read them back through the platform layer. Positions and sizes stay
 * in physical pixels, while a work area is relative to its monitor and divided by the scale. The
 * widening cases work on bare rectangles and need no world.
 */
#include "overlay/monitors.hpp"

#include <gtest/gtest.h>

#include "overlay/overlay_fixture.hpp"

namespace orivane::testing {
namespace {

using overlay::enumerate_monitors;
using overlay::TaskbarTakeover;
using overlay::widen_work_area;
using platform::Rect;

// For the second monitor of the third case, 120 DPI gives a scale of 120 / 96 = 1.25. Its work
// area starts 60 pixels right of the monitor's edge, so x is 60 / 1.25 = 48, and the width is 1860
// / 1.25 = 1488.
TEST(EnumerateMonitors, RecordsFromTheSystemsMonitors) {
  struct Case {
    const char* what;
    boost::json::array monitors;
    // The order counts, since the label overlay-N follows the position in the list even when the
    // device has a name.
    std::vector<scanner::MonitorInfo> expected;
  };
  const std::vector<Case> cases{
      {"one monitor at 150 %, taskbar below",
       {monitor_json("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, 144, true)},
       {{"\\\\.\\DISPLAY1", "overlay-0", 0, 0, 1920, 1080, 1.5, {0, 0, 1280, 688}, true}}},
      {"two monitors with different DPI; the one at the origin is primary whatever the system says",
       {monitor_json("\\\\.\\DISPLAY2", {-2560, -360, 0, 1080}, {-2560, -320, 0, 1080}, 192, true),
        monitor_json("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, 96)},
       {{"\\\\.\\DISPLAY2", "overlay-0", -2560, -360, 2560, 1440, 2, {0, 20, 1280, 700}, false},
        {"\\\\.\\DISPLAY1", "overlay-1", 0, 0, 1920, 1080, 1, {0, 0, 1920, 1032}, true}}},
      {"no device names: display-N, and the first is primary",
       {monitor_json("", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, 96, true),
        monitor_json("", {1920, 0, 3840, 1080}, {1980, 0, 3840, 1080}, 120)},
       {{"display-0", "overlay-0", 0, 0, 1920, 1080, 1, {0, 0, 1920, 1080}, true},
        {"display-1", "overlay-1", 1920, 0, 1920, 1080, 1.25, {48, 0, 1488, 864}, false}}},
      {"a DPI of 0 counts as 96 rather than making the work area infinite",
       {monitor_json("M", {0, 0, 800, 600}, {0, 0, 800, 560}, 0)},
       {{"M", "overlay-0", 0, 0, 800, 600, 1, {0, 0, 800, 560}, true}}},
  };
  for (const auto& c : cases) {
    OverlayFixture fixture;
    fixture.set_monitors(c.monitors);
    EXPECT_EQ(enumerate_monitors(fixture.world.platform(), TaskbarTakeover::none), c.expected) << c.what;
  }
}

TEST(EnumerateMonitors, AFailedQueryGivesNoMonitors) {
  OverlayFixture fixture;
  // An error injected into the listing has to end in an empty result, not in a made-up monitor.
  fixture.world.edit([](boost::json::object& s) {
    s["failures"].as_object()["monitors.list"] = {{"code", 5}, {"message", "denied"}};
  });
  EXPECT_TRUE(enumerate_monitors(fixture.world.platform(), TaskbarTakeover::none).empty());
}

TEST(EnumerateMonitors, TheTaskbarsWidenTheWorkAreaOnlyWhileTakenOver) {
  OverlayFixture fixture;
  fixture.set_monitors({monitor_json("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, 144, true)});
  EXPECT_EQ(enumerate_monitors(fixture.world.platform(), TaskbarTakeover::none)[0].work,
            (scanner::WorkArea{0, 0, 1280, 688}));
  // While held, the taskbar's 48 physical pixels count as free: the height is 1080 / 1.5 = 720
  // instead of 1032 / 1.5 = 688.
  EXPECT_EQ(enumerate_monitors(fixture.world.platform(), TaskbarTakeover::held)[0].work,
            (scanner::WorkArea{0, 0, 1280, 720}));
  // The program's own tray host looks like a taskbar but is not one.
  auto& windows = fixture.world.platform().windows;
  // The property is what tells the two apart: once the same window carries it, the takeover no
  // longer widens anything.
  ASSERT_TRUE(windows.set_property(*windows.find_top_level("Shell_TrayWnd"), "Tellumo.TrayHost", 1).ok());
  EXPECT_EQ(enumerate_monitors(fixture.world.platform(), TaskbarTakeover::held)[0].work,
            (scanner::WorkArea{0, 0, 1280, 688}));
}

TEST(WidenWorkArea, BarsOnTheEdgesOfTheirMonitor) {
  const Rect monitor{0, 0, 1920, 1080};
  struct Case {
    const char* what;
    Rect work;
    std::vector<Rect> bars;
    Rect expected;
  };
  // The rejected bars each miss one condition: the one 100 high covers only part of the monitor's
  // height, the one on another monitor begins at x 1920, and the one starting at 1032 leaves a gap
  // of 32 below a work area that ends at 1000. In the last case the first bar moves the bottom to
  // 1080, then the second moves the left edge to 0.
  const std::vector<Case> cases{
      {"bottom bar", {0, 0, 1920, 1032}, {{0, 1032, 1920, 1080}}, {0, 0, 1920, 1080}},
      {"top bar", {0, 40, 1920, 1080}, {{0, 0, 1920, 40}}, {0, 0, 1920, 1080}},
      {"left bar 62 wide", {62, 0, 1920, 1080}, {{0, 0, 62, 1080}}, {0, 0, 1920, 1080}},
      {"right bar", {0, 0, 1858, 1080}, {{1858, 0, 1920, 1080}}, {0, 0, 1920, 1080}},
      {"a 100 by 100 window changes nothing", {62, 0, 1920, 1080}, {{0, 0, 62, 100}}, {62, 0, 1920, 1080}},
      {"a bar on another monitor", {0, 0, 1920, 1032}, {{1920, 1032, 3840, 1080}}, {0, 0, 1920, 1032}},
      {"a bar not at the work area's edge", {0, 0, 1920, 1000}, {{0, 1032, 1920, 1080}}, {0, 0, 1920, 1000}},
      {"bars apply in order", {62, 0, 1920, 1032}, {{0, 1032, 1920, 1080}, {0, 0, 62, 1080}}, {0, 0, 1920, 1080}},
  };
  for (const auto& c : cases) EXPECT_EQ(widen_work_area(monitor, c.work, c.bars), c.expected) << c.what;
}

}  // namespace
}  // namespace orivane::testing
