/*
 * These tests send settings and widget changes through the commands and check what is stored,
 * broadcast and done on the native side. A command stores and broadcasts before it answers, while
 * the logon entry, the desktop icons and the ball are followed up by a worker. Tests therefore
 * call wait_idle before looking at those. One test covers the coalescer alone, which folds
 * requests made during a run into a single further run.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <latch>

#include "core/coalescer.hpp"
#include "core/json/json.hpp"
#include "scanner/placement.hpp"
#include "settings/settings_desk.hpp"
#include "state/desktop_icons.hpp"

namespace orivane::testing {
namespace {

// Values outside a limit are moved to the nearest end, such as 20 to 32 and 90 to 72 for the dock
// icon size, while those within it stay as sent. A bottom gap of 0 is a real value and must not be
// taken for a missing one.
TEST(UpdateSettings, StoresOutOfRangeValuesWithinTheirLimits) {
  struct Case {
    const char* key;
    json::value sent;
    json::value stored;
  } cases[] = {
      {"dockIconSize", 20, 32}, {"dockIconSize", 90, 72},
      {"dockIconSize", 40, 40}, {"dockBottomGap", 500, 160},
      {"dockBottomGap", 0, 0},  {"frostBlur", 150, 100},
      {"frostBlur", 30, 30},    {"pieHotkey", "Ctrl+Shift+K", "Ctrl+Shift+K"},
  };
  SettingsDesk desk;
  for (const auto& c : cases) {
    EXPECT_TRUE(desk.update({{c.key, c.sent}}).is_null()) << c.key;
    // Writing the settings out and parsing them again lets each case look up its value by the same
    // key it was sent under.
    const auto stored = json::parse(core::json::write_text(desk.config().settings, core::json::Layout::compact));
    EXPECT_EQ(stored.at(c.key), c.stored) << c.key << " sent " << c.sent;
  }
  // A hot key that does not parse keeps the stored one rather than falling back to the default.
  desk.update({{"pieHotkey", "Ctrl+Nope"}});
  // This value was stored by the last case of the table, so that case has to stay and come last
  // among the hot keys.
  EXPECT_EQ(desk.config().settings.pie_hotkey, "Ctrl+Shift+K");
  EXPECT_TRUE(desk.state.dirty);
}

// One field of the wrong type rejects the whole record before anything is stored, so there is
// nothing to broadcast either.
TEST(UpdateSettings, AnUnreadableRecordIsRejectedAndChangesNothing) {
  SettingsDesk desk;
  const auto before = desk.config();
  const auto answer = desk.call("update_settings", R"({"settings": {"iconSize": "big"}})");
  EXPECT_TRUE(answer.at("error").as_string().starts_with("invalid args `settings` for command `update_settings`"));
  EXPECT_EQ(desk.config(), before);
  EXPECT_EQ(desk.broadcasts, 0);
}

TEST(UpdateSettings, ATestInstanceNeverTouchesTheLogonEntryOrTheIcons) {
  SettingsDesk desk;
  desk.update({{"hideDesktopIcons", true}, {"launchAtStartup", true}});
  desk.follow_up->wait_idle();
  // The desk is in test mode by default. Both wishes are stored as false, so the settings do not
  // claim something that was never done.
  EXPECT_FALSE(desk.config().settings.hide_desktop_icons);
  EXPECT_FALSE(desk.config().settings.launch_at_startup);
  EXPECT_FALSE(desk.app.autostart().is_enabled());
  EXPECT_EQ(state::desktop_icons_state(desk.world.platform().windows), state::DesktopIcons::visible);
}

// When the entry cannot be read, the program does not know whether it is on. Turning it on is
// still done if wanted, but wanting it off leaves it alone, so the last case starts and ends
// enabled.
TEST(UpdateSettings, TheLogonEntryFollowsAndAnUnreadableEntryIsOnlyEverTurnedOn) {
  struct Case {
    const char* name;
    bool entry;
    bool query_fails;
    bool setting;
    bool entry_after;
  } cases[] = {
      {"off, wanted on", false, false, true, true},
      {"on, wanted off", true, false, false, false},
      {"on, wanted on", true, false, true, true},
      {"unreadable, wanted on: turned on", false, true, true, true},
      {"unreadable, wanted off: left alone", true, true, false, true},
  };
  for (const auto& c : cases) {
    SettingsDesk desk(Mode::normal);
    auto& entry = desk.app.autostart();
    if (c.entry) entry.enable();
    // Set after the entry is put in place, so each case begins from a known state and only the
    // program's own query fails.
    entry.set_query_fails(c.query_fails);
    desk.update({{"launchAtStartup", c.setting}, {"hideDesktopIcons", false}});
    desk.follow_up->wait_idle();
    EXPECT_EQ(entry.is_enabled(), c.entry_after) << c.name;
  }
}

TEST(UpdateSettings, IconsHiddenByTheUserAreNeverClaimed) {
  SettingsDesk desk(Mode::normal);
  // Written straight into the state, so the first update below is a real change from false to true
  // and nothing has been broadcast or followed up before it.
  desk.state.main.with([](state::MainState& main) { main.config.settings.hide_desktop_icons = false; });
  auto& windows = desk.world.platform().windows;
  ASSERT_TRUE(state::set_desktop_icons_visible(windows, platform::Visibility::hidden));
  desk.update({{"hideDesktopIcons", true}});
  desk.follow_up->wait_idle();
  // The icons were hidden already when the setting came on, so the program did not hide them and
  // must not record that it did. That record decides whether turning the setting off shows them
  // again.
  EXPECT_FALSE(desk.config().icons_hidden_by_us);
  desk.update({{"hideDesktopIcons", false}});
  desk.follow_up->wait_idle();
  EXPECT_EQ(state::desktop_icons_state(windows), state::DesktopIcons::hidden) << "the user's choice stays";

  // Now the icons are visible when the setting comes on, so the program hides them itself and
  // takes the mark.
  ASSERT_TRUE(state::set_desktop_icons_visible(windows, platform::Visibility::shown));
  desk.update({{"hideDesktopIcons", true}});
  desk.follow_up->wait_idle();
  EXPECT_TRUE(desk.config().icons_hidden_by_us);
  EXPECT_EQ(state::desktop_icons_state(windows), state::DesktopIcons::hidden);
}

TEST(UpdateSettings, ABurstEndsWithTheBallOfTheLastChangeAndEveryCallBroadcasts) {
  SettingsDesk desk;
  desk.set_monitors({monitor_record("\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true)});
  // The values alternate from true at 0 to true at 40, so the last of the 41 changes leaves the
  // ball on. The worker may skip states in between, but each call still broadcasts.
  for (int i = 0; i < 41; ++i) desk.update({{"showBall", i % 2 == 0}});
  desk.follow_up->wait_idle();
  // The worker has to be idle first, so that its requests to the window layer have been made
  // before they are settled.
  desk.settle();
  EXPECT_FALSE(desk.native("ball").empty()) << "the last change turned the ball on";
  EXPECT_EQ(desk.broadcasts, 41);

  // The same settings again: nothing to follow, still stored and broadcast.
  desk.update({{"showBall", true}});
  desk.follow_up->wait_idle();
  EXPECT_EQ(desk.broadcasts, 42);
  desk.update({{"showBall", false}});
  desk.follow_up->wait_idle();
  desk.settle();
  EXPECT_TRUE(desk.native("ball").empty());
}

// The program's fences follow the settings' icon size: each as tall as its items need where there is room, moved
// where it stands no longer free; the person's fences and the fences with a size of their own keep their heights,
// and the fences other spaces keep follow too. A fence cut for a large size used to stay cut when it was set back.
TEST(UpdateSettings, TheProgramsFencesFollowTheIconSize) {
  // Each new fence stands 400 further right and is 300 wide, so fences start with a gap of 100 and
  // cannot overlap sideways.
  double column = 16;
  const auto fence = [&](std::string id, std::size_t items, double h, std::optional<std::uint32_t> own = {}) {
    config::Fence out = config::default_fence();
    out.id = std::move(id);
    out.monitor = "main";
    for (std::size_t i = 0; i < items; ++i) out.items.push_back(out.id + std::to_string(i));
    out.x = column;
    out.y = 16;
    out.w = 300;
    column += 400;
    out.h = h;
    out.style.icon_size = own;
    // Marks the fence as laid out by the program. A fence without this value belongs to the person
    // and keeps its size.
    out.program_layout.emplace();
    return out;
  };
  // Expected heights come from the scanner's own formula, so the test checks which fences follow
  // the size rather than fixed numbers.
  const auto height = [](std::size_t items, std::uint32_t size) { return scanner::fence_height(items, size); };
  SettingsDesk desk;
  scanner::MonitorInfo main_monitor;
  main_monitor.name = "main";
  main_monitor.w = 1920;
  main_monitor.h = 1080;
  main_monitor.work = {0, 0, 1920, 1040};
  main_monitor.primary = true;
  desk.state.monitors.with([&](auto& monitors) { monitors = {main_monitor}; });
  desk.state.main.with([&](state::MainState& main) {
    main.config.settings.icon_size = 48;
    main.config.settings.dock_monitor = "elsewhere";
    // Built before the others, so it takes the first column at 16 although it is second in the
    // list. The extra 40 makes its height differ from the computed one, so a wrong resize would
    // show.
    auto persons = fence("the person's", 5, height(5, 48) + 40);
    persons.program_layout.reset();
    main.config.fences = {fence("sized", 5, height(5, 48)), persons, fence("own size", 5, height(5, 32), 32),
                          fence("capped", 30, 420), fence("over another", 5, height(5, 48))};
    auto below = fence("below", 1, height(1, 48));
    // Puts this fence in the same column as the one before it, which starts at 16, so growing that
    // one can run into it.
    below.x = main.config.fences.back().x;
    below.y = 300;
    main.config.fences.push_back(below);
    main.config.spaces.push_back(config::Space{.id = "work", .fences = {fence("kept", 7, height(7, 48))}});
  });
  // Guards the setup: if five items at size 72 fitted into 268, the upper fence would never reach
  // its neighbour and the overlap check would prove nothing.
  ASSERT_GT(height(5, 72), 300 - 16 - 16) << "the case needs a fence that would grow past the one below it";
  // Grows, shrinks and then returns to the starting size, each step working on the result of the
  // last, so a height lost on the way would show at 48.
  for (const std::uint32_t size : {72U, 32U, 48U}) {
    desk.update({{"iconSize", size}});
    const auto config = desk.config();
    std::vector<double> shown;
    for (const auto& f : config.fences) shown.push_back(f.h);
    // In list order: the second keeps the person's height and the third the height for its own
    // size of 32. The others follow the new size, including the 30-item fence that began at 420.
    EXPECT_EQ(shown, (std::vector<double>{height(5, size), height(5, 48) + 40, height(5, 32), height(30, size),
                                          height(5, size), height(1, size)}))
        << "icon size " << size;
    EXPECT_EQ(config.fences.at(1).x, 16) << "the person's fence stays";
    for (std::size_t i = 0; i < config.fences.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        const auto& a = config.fences[i];
        const auto& b = config.fences[j];
        // Two fences overlap only if they do so in both directions. The comparisons are strict, so
        // edges that merely touch are allowed.
        EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
            << a.id << " over " << b.id << " at icon size " << size;
      }
    }
    EXPECT_EQ(config.spaces.back().fences.at(0).h, height(7, size)) << "icon size " << size;
  }
}

TEST(Coalescer, RequestsDuringARunMakeOneMoreRun) {
  std::latch started(1);
  std::latch release(1);
  std::atomic<int> runs = 0;
  std::vector<std::jthread> threads;
  // The starter keeps the threads in a vector declared after the latches and the counter, so they
  // are joined before what they use is destroyed.
  auto worker = core::Coalescer::make([&](std::function<void()> work) { threads.emplace_back(std::move(work)); },
                                      [&] {
                                        // Only the first run waits on the latch; later runs pass
                                        // straight through.
                                        if (runs++ == 0) {
                                          started.count_down();
                                          release.wait();
                                        }
                                      });
  worker->request();
  // Makes sure the first run has begun, so the 100 requests fall within it and not before it.
  started.wait();
  for (int i = 0; i < 100; ++i) worker->request();
  release.count_down();
  worker->wait_idle();
  // The first run plus one more for all 100 requests. That one is needed because the first may
  // already have read its input when they came.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(threads.size(), 1u) << "one thread served the whole burst";
  worker->request();
  worker->wait_idle();
  EXPECT_EQ(runs, 3);
}

// The record sent names the kind "clock", but an update may only move and restyle a widget, so the
// stored kind stays.
TEST(UpdateWidget, ReplacesPlaceAndStyleButKeepsTheKind) {
  SettingsDesk desk;
  desk.state.main.with([](state::MainState& main) {
    main.config.widgets = {config::Widget{.id = "status-1", .kind = "desktop-status", .monitor = "m", .x = 1, .y = 2}};
  });
  const auto moved =
      desk.call("update_widget", R"({"widget": {"id": "status-1", "kind": "clock", "monitor": "n", "x": 40,
                                    "y": 50, "style": {"opacity": 0.5}}})");
  EXPECT_TRUE(moved.is_null());
  const auto widget = desk.config().widgets.at(0);
  EXPECT_EQ(widget.kind, "desktop-status");
  EXPECT_EQ(widget.monitor, "n");
  EXPECT_EQ(widget.x, 40);
  EXPECT_EQ(widget.style.opacity, 0.5);

  // Cleared so that the check below shows the mark was set by the next call and not left over from
  // the first.
  desk.state.dirty = false;
  const auto before = desk.config();
  // The record is sent as an array here, its fields read by position. The id matches no widget,
  // yet the call succeeds: the configuration stays equal, but it is marked dirty and broadcast.
  EXPECT_TRUE(desk.call("update_widget", R"({"widget": ["nobody", "desktop-status", "m", 1, 1]})").is_null());
  EXPECT_EQ(desk.config(), before);
  EXPECT_TRUE(desk.state.dirty);
  EXPECT_EQ(desk.broadcasts, 2) << "an unknown id still broadcasts";
  // A bare number is neither an object nor an array, so it is rejected as an unreadable argument.
  EXPECT_TRUE(desk.call("update_widget", R"({"widget": 7})")
                  .at("error")
                  .as_string()
                  .starts_with("invalid args `widget` for command `update_widget`"));
}

}  // namespace
}  // namespace orivane::testing
