/*
 * Opens the running bar on a simulated desk with two monitors and checks where its window lands
 * and which state is left. Opening takes the monitor from the pie's payload, closes the pie and
 * publishes a payload of its own; a failure has to undo that and return the system's message.
 */
#include "pie/running_bar.hpp"

#include <gtest/gtest.h>

#include "overlay/overlay_windows.hpp"
#include "support/sim_world.hpp"

namespace orivane::pie {
namespace {

struct RunbarFixture {
  testing::SimWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};
  webshell::Application app{{.announce = [](std::string_view) {}}};
  state::Desktop desktop = state::make_desktop(app, state, world.platform());

  RunbarFixture() {
    // A second monitor at 150 % beside the first; its work area leaves 40 logical pixels at the top.
    state.monitors.with([](std::vector<scanner::MonitorInfo>& monitors) {
      // Sizes are physical pixels, but the work area is logical, measured from the monitor's own
      // corner and given as left, top, width and height. For B, 1620 / 1.5 = 1080 = 40 + 1040.
      monitors = {
          {.name = "A", .label = "overlay-0", .w = 1920, .h = 1080, .work = {0, 0, 1920, 1040}, .primary = true},
          {.name = "B",
           .label = "overlay-1",
           .x = 1920,
           .w = 2880,
           .h = 1620,
           .scale = 1.5,
           .work = {0, 40, 1920, 1040}}};
    });
  }
  // Reads the rectangle from the simulated system and not from the state, so it shows where the
  // window really is. Valid only after the bar was opened, since the lookup's result is used
  // unchecked.
  platform::Rect runbar_rect() {
    const auto native = overlay::native_window(state, "runbar");
    return world.platform().windows.info(*native).value().rect;
  }
};

TEST(RunningBar, OpensWhereThePieWasAtTheWorkAreasCornerAndClosesThePie) {
  RunbarFixture f;
  f.state.pie.pie_shown = true;
  // Names the second monitor although A is the primary one, so a bar that ignored the pie's place
  // would be noticed.
  f.state.pie.pie_payload_slot.store(state::PiePayload{.seq = 4, .monitor = "B"});
  ASSERT_TRUE(show_running_bar(f.desktop));
  EXPECT_FALSE(f.state.pie.pie_shown);
  // The top is 40 * 1.5 = 60 and the height 1040 * 1.5 = 1560. The width of 660 is 440 logical
  // pixels, and the left edge is the monitor's own.
  EXPECT_EQ(f.runbar_rect(), (platform::Rect{1920, 60, 1920 + 660, 60 + 1560}));
  const auto payload = f.state.pie.runbar_payload_slot.copy();
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->monitor, "B");
  EXPECT_GT(payload->seq, 0u);
  EXPECT_TRUE(f.state.pie.runbar_shown);
}

TEST(RunningBar, AFailedShowClosesTheBarAndTellsWhy) {
  RunbarFixture f;
  // Makes the simulated show call fail, which comes after the window was made, so the bar has to
  // be taken back.
  f.world.edit([](boost::json::object& s) {
    s["failures"] = {{"windows.show", {{"code", 1400}, {"message", "Invalid window handle."}}}};
  });
  const auto shown = show_running_bar(f.desktop);
  ASSERT_FALSE(shown);
  EXPECT_EQ(shown.error().message, "Invalid window handle.");
  EXPECT_FALSE(f.state.pie.runbar_shown);
  EXPECT_FALSE(f.state.pie.runbar_payload_slot.copy());

  // The show failure is still arranged, so the different message proves that the monitor is looked
  // for first.
  f.state.monitors.with([](std::vector<scanner::MonitorInfo>& monitors) { monitors.clear(); });
  const auto nowhere = show_running_bar(f.desktop);
  ASSERT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error().message, "没有可用的显示器");
}

}  // namespace
}  // namespace orivane::pie
