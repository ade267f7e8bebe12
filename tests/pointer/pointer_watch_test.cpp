#include "pointer/pointer_watch.hpp"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "core/manual_clock.hpp"
#include "overlay/overlay_fixture.hpp"
#include "overlay/overlay_windows.hpp"
#include "pointer/pointer_commands.hpp"
#include "support/command_call.hpp"
#include "webshell/bridge_client.hpp"

namespace orivane::pointer {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using Events = std::vector<std::string>;

// The program on a simulated world with its overlays, its pointer-watch commands and the page of one overlay,
// connected to the shell, so a test sees exactly the events the watches send that page.
class WatchedOverlay {
 public:
  WatchedOverlay(boost::json::array monitors, std::string label) : m_label(std::move(label)) {
    world.edit([&](boost::json::object& s) { s["monitors"] = std::move(monitors); });
    overlay::apply_overlay_windows(desktop);
    settle();
    EXPECT_TRUE(register_pointer_commands(*m_table, desktop).ok());
    m_page.emplace(shell, m_label, shell.origin());
  }

  // Makes the overlay take input only on one rectangle, relative to its top-left corner.
  void set_region(platform::Rect shape) {
    const auto native = overlay::native_window(state, m_label);
    ASSERT_TRUE(native);
    ASSERT_TRUE(world.platform().windows.set_region(*native, platform::Region{{.rect = shape}}).ok());
  }

  void set_pointer(Point at, bool pressed) {
    world.edit([&](boost::json::object& s) {
      s["pointer"] = {{"position", {at.x, at.y}},
                      {"buttons", pressed ? boost::json::array{"left"} : boost::json::array{}}};
    });
  }

  void call(const std::string& command, bool enable) {
    testing::call_command(m_table, shell.app(), command, enable ? R"({"enable":true})" : R"({"enable":false})",
                          m_label);
  }

  // Lets `step` pass and returns what the polls due by then sent the page. A marker task due with them runs
  // after them on the timer thread and sends an event of its own, which ends the reading.
  Events poll_after(std::chrono::milliseconds step) {
    clock.advance(step);
    state.timers.schedule_after(0ms, [this] { shell.app().emit_to(m_label, "polled", nullptr); });
    Events events;
    for (;;) {
      const auto message = m_page->read();
      const auto event = std::string(message.at("event").as_string());
      if (event == "polled") return events;
      events.push_back(event);
    }
  }

  testing::SimWorld world;
  core::ManualClock clock;
  test::LiveShell shell;
  state::AppState state{"C:\\data", config::default_config(), true, clock};
  state::Desktop desktop{shell.app(), state, world.platform(), [] {}};

 private:
  // Waits until the main loop has carried out the window work queued so far.
  void settle() {
    std::promise<void> done;
    shell.app().on_main_loop([&done] { done.set_value(); });
    done.get_future().wait();
  }

  std::string m_label;
  std::shared_ptr<commands::CommandTable> m_table = std::make_shared<commands::CommandTable>();
  std::optional<test::PageSocket> m_page;
};

boost::json::array beside_each_other(int primary_dpi) {
  return {testing::monitor_json("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, primary_dpi, true),
          testing::monitor_json("\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, 96)};
}

// Regression: the watches took the overlay's whole rectangle for the window and compared the physical cursor
// with its logical rectangle, so a press on the bare desktop closed nothing and presses on scaled monitors
// were judged against the wrong place.
TEST(PointerWatches, JudgeThePhysicalCursorAgainstTheOverlayRegionOnEveryScale) {
  const struct {
    const char* what;
    boost::json::array monitors;
    std::string label;
    Point origin;     // the watched overlay's top-left corner
    Point elsewhere;  // on the other monitor
  } layouts[] = {
      {"100 %", beside_each_other(96), "overlay-0", {0, 0}, {2500, 500}},
      {"125 %", beside_each_other(120), "overlay-0", {0, 0}, {2500, 500}},
      {"150 %", beside_each_other(144), "overlay-0", {0, 0}, {2500, 500}},
      {"200 %", beside_each_other(192), "overlay-0", {0, 0}, {2500, 500}},
      {"a second monitor at 150 % left of and above the primary",
       {testing::monitor_json("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1032}, 96, true),
        testing::monitor_json("\\\\.\\DISPLAY2", {-1920, -300, 0, 780}, {-1920, -300, 0, 780}, 144)},
       "overlay-1",
       {-1920, -300},
       {500, 500}},
  };
  // A fence in the overlay's bottom-right part, where physical and logical pixels lie furthest apart.
  const platform::Rect fence{1600, 900, 1800, 1000};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    const auto at = [&](std::int32_t x, std::int32_t y) { return Point{layout.origin.x + x, layout.origin.y + y}; };
    const Point on_fence = at(1700, 950);
    const Point bare_desktop = at(300, 300);
    const Point far_corner = at(1900, 1070);  // in the overlay's rectangle, off its fence

    WatchedOverlay overlay(layout.monitors, layout.label);
    overlay.set_region(fence);
    overlay.set_pointer(on_fence, false);
    overlay.call("watch_pointer", true);
    EXPECT_EQ(overlay.poll_after(0ms), Events{}) << "resting on the fence";
    overlay.set_pointer(bare_desktop, false);
    EXPECT_EQ(overlay.poll_after(40ms), Events{"pointer-left"}) << "moved off the fence";
    overlay.set_pointer(bare_desktop, true);
    EXPECT_EQ(overlay.poll_after(40ms), Events{"outside-click"}) << "a press on the bare desktop";
    overlay.set_pointer(on_fence, false);
    EXPECT_EQ(overlay.poll_after(40ms), Events{}) << "back on the fence";
    overlay.set_pointer(on_fence, true);
    EXPECT_EQ(overlay.poll_after(40ms), Events{}) << "a press on the fence";
    overlay.set_pointer(far_corner, false);
    EXPECT_EQ(overlay.poll_after(40ms), Events{"pointer-left"}) << "over the corner the fence leaves bare";
    overlay.call("watch_pointer", false);

    // The outside-click watch takes the whole rectangle, region or not.
    overlay.set_pointer(far_corner, true);
    overlay.call("watch_outside_click", true);
    EXPECT_EQ(overlay.poll_after(0ms), Events{}) << "a press in the rectangle's far corner";
    overlay.set_pointer(layout.elsewhere, true);
    EXPECT_EQ(overlay.poll_after(30ms), Events{"outside-click"}) << "a press on the other monitor";
  }
}

}  // namespace
}  // namespace orivane::pointer
