/*
 * Calls the settings page's commands by name with JSON text and checks the reply, the stored
 * config, the dirty flag and the number of broadcasts. Tests build a fresh desk, set up state
 * through state.main.with where a command needs it, and read the result from a copy of the config.
 * A null reply means no error, while a refusal is an object with an error key. A new desk has no
 * monitor, so tests that place things on screen call primary_monitor first.
 */
#include <gtest/gtest.h>

#include "scanner/placement.hpp"
#include "settings/settings_desk.hpp"

namespace orivane::testing {
namespace {

// The positions expected below follow from the 1920 width. The second rectangle is 40 shorter than
// the first.
void primary_monitor(SettingsDesk& desk) {
  desk.set_monitors({monitor_record("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true)});
}

TEST(ShellCommands, SetThemeTakesOnlyTheOneThemeAndBroadcastsOnlyThen) {
  SettingsDesk desk;
  desk.state.main.with([](state::MainState& main) { main.config.theme = "old"; });
  // "Minimal" shows that the match is case-sensitive. A refused theme still replies null, so the
  // reply alone does not tell the page whether the theme was taken.
  for (const char* other : {"Minimal", "", "dark"}) {
    EXPECT_TRUE(desk.call("set_theme", json::serialize(json::object{{"theme", other}})).is_null()) << other;
  }
  EXPECT_EQ(desk.config().theme, "old");
  EXPECT_EQ(desk.broadcasts, 0);
  EXPECT_TRUE(desk.call("set_theme", R"({"theme": "minimal"})").is_null());
  EXPECT_EQ(desk.config().theme, "minimal");
  EXPECT_EQ(desk.broadcasts, 1);
}

TEST(ShellCommands, ResetLearnedEmptiesTheMapAndBroadcasts) {
  SettingsDesk desk;
  desk.state.main.with([](state::MainState& main) { main.config.learned = {{"a.exe", "game"}, {"b.txt", "docs"}}; });
  EXPECT_TRUE(desk.call("reset_learned").is_null());
  EXPECT_TRUE(desk.config().learned.empty());
  EXPECT_TRUE(desk.state.dirty);
  EXPECT_EQ(desk.broadcasts, 1);
}

TEST(ShellCommands, TheStatusCardNeedsAMonitorAndIsAddedOnceAndKeptWhenOff) {
  SettingsDesk desk;
  // Without a monitor there is nowhere to put the card, so the call fails before it changes either
  // the setting or the widgets.
  EXPECT_EQ(desk.call("set_desktop_status", R"({"on": true})"),
            json::value(json::object{{"error", "尚未检测到显示器，请稍后重试"}}));
  EXPECT_FALSE(desk.config().settings.show_desktop_status);
  EXPECT_TRUE(desk.config().widgets.empty());

  primary_monitor(desk);
  EXPECT_TRUE(desk.call("set_desktop_status", R"({"on": true})").is_null());
  // Turning it on twice must find the card that is already there, or the config would collect
  // duplicates.
  EXPECT_TRUE(desk.call("set_desktop_status", R"({"on": true})").is_null());
  auto widgets = desk.config().widgets;
  ASSERT_EQ(widgets.size(), 1u);
  EXPECT_EQ(widgets[0].kind, "desktop-status");
  EXPECT_TRUE(widgets[0].id.starts_with("status"));
  // 1920 - 340 = 1580: the card is placed from the monitor's right edge, 24 below its top.
  EXPECT_EQ(widgets[0].x, 1920 - 340);
  EXPECT_EQ(widgets[0].y, 24);
  EXPECT_TRUE(desk.state.status_card_present);

  // A card made anew would stand at 1580, so 100 tells a kept card from a recreated one.
  desk.state.main.with([](state::MainState& main) { main.config.widgets[0].x = 100; });
  EXPECT_TRUE(desk.call("set_desktop_status", R"({"on": false})").is_null());
  EXPECT_FALSE(desk.config().settings.show_desktop_status);
  EXPECT_FALSE(desk.state.status_card_present);
  EXPECT_TRUE(desk.call("set_desktop_status", R"({"on": true})").is_null());
  ASSERT_EQ(desk.config().widgets.size(), 1u);
  EXPECT_EQ(desk.config().widgets[0].x, 100) << "the card returns where the user put it";
}

TEST(ShellCommands, TurningTheCardOnMovesTheProgramsFencesFromUnderItAndBroadcasts) {
  SettingsDesk desk;
  primary_monitor(desk);
  const scanner::MonitorInfo monitor = desk.state.monitors.copy().at(0);
  // Where the card first stands: top right. A program fence there, and one well away from it.
  desk.state.main.with([&](state::MainState& main) {
    main.config.settings.dock_monitor = "elsewhere";
    // 1920 - 316 = 1604 lies right of the card's left edge at 1580, so the first fence starts
    // under the card if the card reaches below y = 300. The second, at 100, is far to the left.
    for (const auto& [id, x] : {std::pair{"under the card", 1920.0 - 316}, std::pair{"away", 100.0}}) {
      config::Fence fence = config::default_fence();
      fence.id = id;
      fence.monitor = monitor.name;
      fence.items = {"a", "b", "c"};
      fence.x = x;
      fence.y = 300;
      fence.w = scanner::fence_width;
      fence.h = scanner::fence_height(3, 0);
      // The default layout is enough to make this a program fence, the kind this test is about.
      fence.program_layout.emplace();
      main.config.fences.push_back(fence);
    }
  });
  EXPECT_TRUE(desk.call("set_desktop_status", R"({"on": true})").is_null());
  EXPECT_EQ(desk.broadcasts, 1);
  const config::Config config = desk.config();
  const scanner::WorkArea card = scanner::widget_box(config.widgets.at(0), monitor, {});
  EXPECT_EQ(card.h, scanner::status_card_layout.height) << "the card is kept clear of as high as the page draws it";
  for (const config::Fence& fence : config.fences) {
    // Two boxes overlap when each starts before the other ends, on both axes. The comparisons are
    // strict, so a fence that just touches the card's edge passes.
    EXPECT_FALSE(fence.x < card.x + card.w && card.x < fence.x + fence.w && fence.y < card.y + card.h &&
                 card.y < fence.y + fence.h)
        << fence.id << " stands under the card";
  }
  EXPECT_EQ(config.fences.at(1).x, 100) << "a fence clear of the card stays";
}

TEST(ShellCommands, ToggleFencesEmitsTheNewValueWithItsOriginAndNoState) {
  SettingsDesk desk;
  desk.app.windows().create(webshell::WindowOptions("settings"));
  desk.settle();
  // The listener needs the window to exist and must be in place before the first toggle, or that
  // event would be missed.
  PageEars page(desk.app, "settings");
  const bool first = desk.config().fences_visible;
  EXPECT_TRUE(desk.call("toggle_fences", R"({"origin": [10.5, 20.0]})").is_null());
  EXPECT_TRUE(desk.call("toggle_fences", "{}").is_null());
  EXPECT_EQ(desk.config().fences_visible, first);
  // The marker is sent last, so whatever the toggles emitted is heard before it. That makes the
  // count of two below exact.
  desk.app.emit_to("settings", "marker", nullptr);
  const auto heard = page.events_until("marker");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, "fences-visible");
  EXPECT_EQ(heard[0].second, json::parse(first ? R"({"visible": false, "origin": [10.5, 20.0]})"
                                               : R"({"visible": true, "origin": [10.5, 20.0]})"));
  // A call without an origin sends the key as null and does not leave it out.
  EXPECT_EQ(heard[1].second,
            json::parse(first ? R"({"visible": true, "origin": null})" : R"({"visible": false, "origin": null})"));
  // The change travels in its own small event in place of a state broadcast, but the state is
  // still marked dirty.
  EXPECT_EQ(desk.broadcasts, 0);
  EXPECT_TRUE(desk.state.dirty);
}

TEST(ShellCommands, AFullOrganisationShowsHiddenFencesAgain) {
  SettingsDesk desk;
  primary_monitor(desk);
  desk.state.main.with([](state::MainState& main) { main.config.fences_visible = false; });
  EXPECT_TRUE(desk.call("organize_now", R"({"full": true})").is_null());
  EXPECT_TRUE(desk.config().fences_visible);
  EXPECT_EQ(desk.broadcasts, 1);
}

TEST(ShellCommands, NoCollectionStateBeforeAnyShow) {
  SettingsDesk desk;
  EXPECT_TRUE(desk.call("get_collection_state").is_null());
}

}  // namespace
}  // namespace orivane::testing
