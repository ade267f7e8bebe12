/*
 * Drives the overlay windows on a simulated desktop: opening one per monitor, closing those whose
 * monitor went, repairing them from the watchdog and placing the first fences. Applying updates
 * the monitor list in the state at once but queues the opening and closing of windows, so a test
 * runs the queue before it looks at pages or native handles. The watchdog compares the state with
 * the world and applies again when they differ. Tests change the world between passes, then check
 * the shell's pages and the native window records.
 */
#include "overlay/overlay_windows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/manual_clock.hpp"
#include "overlay/overlay_fixture.hpp"
#include "overlay/watchdog.hpp"
#include "state/desktop_refresh.hpp"

namespace orivane::testing {
namespace {

namespace ex_style = platform::window_ex_style;
using overlay::apply_overlay_windows;
using overlay::DesktopWatchdog;
using overlay::native_window;

// The second monitor is 2560 by 1440 physical pixels at 192 DPI, so its page is 1280 logical
// pixels wide. It starts at x 1920, where the first one ends.
const boost::json::array two_monitors{
    monitor_json("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, 96, true),
    monitor_json("\\\\.\\DISPLAY2", {1920, 0, 4480, 1440}, {1920, 0, 4480, 1440}, 192)};

TEST(ApplyOverlayWindows, OneClickThroughOverlayPerMonitorInTheDesktopLayer) {
  OverlayFixture fixture;
  fixture.set_monitors(two_monitors);
  apply_overlay_windows(fixture.desktop);
  // Until the queue runs the windows have only been asked for, and the page lookup below would
  // have nothing to dereference.
  fixture.run_queued();

  EXPECT_EQ(fixture.monitors().size(), 2u);
  EXPECT_EQ(fixture.page_labels(), (std::vector<std::string>{"overlay-0", "overlay-1"}));
  const auto page = *fixture.app.windows().get("overlay-1");
  EXPECT_TRUE(page.visible);
  EXPECT_FALSE(page.focused);
  EXPECT_TRUE(page.options.transparent());
  EXPECT_FALSE(page.options.decorations());
  EXPECT_TRUE(page.options.skip_taskbar());
  EXPECT_EQ(page.size.width, 1280);
  // (1440 - 1) / 2 = 719.5 logical pixels, which agrees with the native rectangle's bottom edge of
  // 1439 below.
  EXPECT_EQ(page.size.height, 719.5) << "one physical pixel short of the monitor";
  EXPECT_EQ(std::count(fixture.lines.begin(), fixture.lines.end(), "orivane: page overlay-0 "), 0)
      << "the line carries the address";

  // Both the overlay's owner and the host recorded in the state are compared with this handle.
  const auto progman = *fixture.world.platform().windows.find_top_level("Progman");
  const auto handle = native_window(fixture.state, "overlay-1");
  ASSERT_TRUE(handle);
  const auto window = fixture.native(*handle);
  EXPECT_EQ(window.at("rect"), (boost::json::array{1920, 0, 4480, 1439}));
  EXPECT_EQ(window.at("owner").to_number<std::uint64_t>(), progman.value);
  const auto style = window.at("ex_style").to_number<std::uint32_t>();
  // The mask names four bits so that two must be set and the other two, app_window and topmost,
  // must be clear. Further style bits are left unchecked.
  EXPECT_EQ(style & (ex_style::tool_window | ex_style::no_activate | ex_style::app_window | ex_style::topmost),
            ex_style::tool_window | ex_style::no_activate);
  EXPECT_EQ(window.at("region"), boost::json::array{}) << "every click passes until the page sends its shapes";
  EXPECT_TRUE(window.at("visible").as_bool());
  EXPECT_EQ(fixture.state.overlay_host.copy(), progman);
  EXPECT_FALSE(native_window(fixture.state, "settings"));
}

TEST(ApplyOverlayWindows, ClosesTheOverlaysOfMonitorsThatWentAndResetsRegions) {
  OverlayFixture fixture;
  fixture.set_monitors(two_monitors);
  apply_overlay_windows(fixture.desktop);
  fixture.run_queued();
  // Taken while both windows exist: later the label no longer leads to overlay-1, and only the
  // saved handles can show that one window was destroyed and the other kept.
  const auto first = *native_window(fixture.state, "overlay-0");
  const auto second = *native_window(fixture.state, "overlay-1");
  // Takes away the empty region the first apply set, so the check for it further down passes only
  // if the second apply sets it again.
  ASSERT_TRUE(fixture.world.platform().windows.set_region(first, std::nullopt).ok());

  fixture.set_monitors({two_monitors[0]});
  apply_overlay_windows(fixture.desktop);
  fixture.run_queued();
  EXPECT_EQ(fixture.page_labels(), std::vector<std::string>{"overlay-0"});
  EXPECT_NE(std::find(fixture.lines.begin(), fixture.lines.end(), "orivane: page-closed overlay-1"),
            fixture.lines.end());
  EXPECT_FALSE(native_window(fixture.state, "overlay-1"));
  EXPECT_FALSE(fixture.world.platform().windows.info(second)) << "its native window is destroyed";
  EXPECT_EQ(native_window(fixture.state, "overlay-0"), first) << "a kept monitor keeps its window";
  EXPECT_EQ(fixture.native(first).at("region"), boost::json::array{});

  // No monitors at all (the query failed): every overlay goes, and comes back once monitors are seen again.
  fixture.set_monitors({});
  apply_overlay_windows(fixture.desktop);
  fixture.run_queued();
  EXPECT_TRUE(fixture.page_labels().empty());
  EXPECT_TRUE(fixture.monitors().empty());
}

TEST(DesktopWatchdog, ReappliesOnlyWhenTheDesktopChanged) {
  OverlayFixture fixture;
  fixture.set_monitors(two_monitors);
  apply_overlay_windows(fixture.desktop);
  fixture.run_queued();
  // The passes are run by hand on the test's own thread, so each result belongs to the change made
  // just before it.
  DesktopWatchdog watchdog(fixture.desktop);
  auto pass = watchdog.check();
  EXPECT_FALSE(pass.reapplied);
  EXPECT_FALSE(pass.wallpaper_changed) << "the first pass only records the wallpaper";

  fixture.world.edit([](boost::json::object& s) {
    s["registry"].as_object()["HKCU\\Control Panel\\Colors"].as_object()["Background"] =
        boost::json::object{{"type", "REG_SZ"}, {"data", "10 20 30"}};
  });
  pass = watchdog.check();
  EXPECT_FALSE(pass.reapplied) << "a wallpaper change is no overlay work";
  EXPECT_TRUE(pass.wallpaper_changed);
  // The pass above recorded the new wallpaper, so the same change is not reported twice.
  EXPECT_FALSE(watchdog.check().wallpaper_changed);

  fixture.set_monitors({two_monitors[0]});
  EXPECT_TRUE(watchdog.check().reapplied) << "a monitor was unplugged";
  // The pass only queues the closing; without this run the page list would still hold overlay-1.
  fixture.run_queued();
  EXPECT_EQ(fixture.page_labels(), std::vector<std::string>{"overlay-0"});
  EXPECT_FALSE(watchdog.check().reapplied);

  // The monitors stay as they are, so the missing window alone has to make the next pass reapply.
  fixture.app.windows().apply("overlay-0", webshell::WindowOp::close);
  fixture.run_queued();
  EXPECT_TRUE(watchdog.check().reapplied) << "an overlay window is missing";
  fixture.run_queued();
  EXPECT_EQ(fixture.page_labels(), std::vector<std::string>{"overlay-0"});

  // Explorer restarted: a new desktop host.
  fixture.world.edit([](boost::json::object& s) {
    // Gives the host a new handle in its own record and in those of its children, so no parent is
    // left pointing at the old one. Indexing adds a null parent to a record that lacks one, which
    // equals neither handle.
    for (auto& window : s["windows"].as_array()) {
      auto& record = window.as_object();
      if (record["handle"] == 0x10020) record["handle"] = 0x10040;
      if (record["parent"] == 0x10020) record["parent"] = 0x10040;
    }
  });
  EXPECT_TRUE(watchdog.check().reapplied);
  // The queue is not run in between: the new host, and the new owner of a window that already
  // exists, are in place as soon as the pass returns.
  EXPECT_EQ(fixture.state.overlay_host.copy(), platform::WindowHandle{0x10040});
  EXPECT_EQ(fixture.native(*native_window(fixture.state, "overlay-0")).at("owner"), 0x10040);
}

TEST(DesktopWatchdog, ItsThreadChecksEveryThreeSecondsOnItsClock) {
  OverlayFixture fixture;
  core::ManualClock clock;
  // Declared last, so it is destroyed before the clock and the desktop it works on.
  auto thread = overlay::start_desktop_watchdog(fixture.desktop, clock);
  // Waits until the thread sleeps on the clock. Advancing earlier could let it begin its period
  // after the jump, and as nothing else moves a manual clock, that period would not end.
  clock.await_timed_waits(1);
  EXPECT_TRUE(fixture.monitors().empty()) << "no check before the first period";
  clock.advance(overlay::watchdog_period);
  // The pass runs on the watchdog's thread; a generous bound only turns a hang into a failure.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (fixture.monitors().empty() && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
  // The test never set any monitors, so this is the one the simulated world starts with.
  EXPECT_EQ(fixture.monitors().size(), 1u);
}

// The first refresh of a desktop holding one item, while listing the monitors fails; the next listing succeeds.
void refresh_while_no_monitor_is_known(OverlayFixture& late) {
  late.world.put("C:\\Users\\user\\Desktop\\notes.txt", "");
  late.world.edit([](boost::json::object& s) {
    s["failures"].as_object()["monitors.list"] = {{"code", 5}, {"message", "denied"}};
  });
  // Apply finds no monitors, and the refresh then sees notes.txt with nowhere to put a fence. The
  // failure is lifted only after both calls, which leaves the item waiting for a monitor.
  apply_overlay_windows(late.desktop);
  state::refresh_desktop_now(late.desktop);
  late.world.edit([](boost::json::object& s) { s["failures"] = boost::json::object{}; });
}

// Start-up order: the overlays first, then the first desktop refresh files the items into fences on the
// primary monitor; items seen while no monitor was known are filed once the watchdog sees one.
TEST(OverlayStartUp, TheFirstRefreshPlacesFencesOnTheOverlays) {
  OverlayFixture fixture;
  fixture.world.put("C:\\Users\\user\\Desktop\\notes.txt", "");
  fixture.world.put("C:\\Users\\user\\Desktop\\song.mp3", "");
  apply_overlay_windows(fixture.desktop);
  // Placing fences needs the monitor list that the apply above stored, not the windows themselves,
  // so the queue is not run in this test.
  state::refresh_desktop_now(fixture.desktop);
  // Copies the state anew at each call, so every check works on a snapshot.
  const auto config = [&] { return fixture.state.main.copy().config; };
  ASSERT_FALSE(config().fences.empty());
  for (const auto& fence : config().fences) EXPECT_EQ(fence.monitor, "\\\\.\\DISPLAY1");

  OverlayFixture late;
  refresh_while_no_monitor_is_known(late);
  // Confirms the starting point: if a fence existed already, the count after the watchdog's pass
  // would prove nothing.
  late.state.main.with([&](auto& main) { EXPECT_TRUE(main.config.fences.empty()); });
  // A new watchdog has no earlier pass to compare with. It still reapplies, because the state
  // holds no monitors while the world now lists one, and the same pass files the waiting item.
  EXPECT_TRUE(DesktopWatchdog(late.desktop).check().reapplied);
  EXPECT_EQ(late.state.main.copy().config.fences.size(), 1u);
}

// Items filed once a monitor came may find no room even rolled up: the person is told, as after a refresh.
TEST(OverlayStartUp, FencesFiledOnceAMonitorCameOnAFullDesktopAreToldOf) {
  OverlayFixture late;
  refresh_while_no_monitor_is_known(late);
  // A screen no higher than the dock's band leaves no free spot for a title bar.
  late.set_monitors({monitor_json("\\\\.\\DISPLAY1", {0, 0, 640, 90}, {0, 0, 640, 90}, 96, true)});
  ::testing::internal::CaptureStderr();
  // Standard error is captured only from just before this pass, so the notice cannot stem from the
  // earlier refresh.
  EXPECT_TRUE(DesktopWatchdog(late.desktop).check().reapplied);
  const std::string told = ::testing::internal::GetCapturedStderr();
  // The item still gets its fence: lack of room leads to a notice, not to a dropped fence.
  EXPECT_EQ(late.state.main.copy().config.fences.size(), 1u);
  EXPECT_NE(told.find("no free spot for the fences laid out once the monitors changed"), std::string::npos) << told;
}

}  // namespace
}  // namespace orivane::testing
