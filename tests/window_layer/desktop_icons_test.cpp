/*
 * Checks when Explorer's desktop icons are hidden and shown again. hide_desktop_icons_if_set
 * weighs the setting, the list's present visibility and the saved flag icons_hidden_by_us, and
 * sends Explorer a command only when something must change. The flag is what separates icons
 * hidden by the program from icons the user hid, which are never shown again on the user's behalf.
 * restore_desktop_icons relies on the same flag at the quit. Tests arrange the simulated windows
 * and the state first, then call, then read visibility, flag and sent commands.
 */
#include "state/desktop_icons.hpp"

#include <gtest/gtest.h>

#include "window_layer/layer_fixture.hpp"

namespace orivane::testing {
namespace {

using state::desktop_icons_state;
using state::DesktopIcons;
using state::hide_desktop_icons_if_set;
using state::restore_desktop_icons;

struct IconsFixture : LayerFixture {
  explicit IconsFixture(bool test_mode = false) : LayerFixture(test_mode) {}

  // Changes Explorer's windows in the world: the icon list's visibility, a hung view, or no list at all.
  void arrange(std::optional<bool> list_visible, bool hung) {
    world.edit([&](json::object& s) {
      auto& windows = s["windows"].as_array();
      for (auto it = windows.begin(); it != windows.end();) {
        auto& window = it->as_object();
        if (window.at("class") == "SysListView32" && !list_visible) {
          // erase already returns the next element, so the increment below is skipped. Leaving
          // here also means that the visibility is read only when there is one.
          it = windows.erase(it);
          continue;
        }
        if (window.at("class") == "SysListView32") window["visible"] = *list_visible;
        if (window.at("class") == "SHELLDLL_DefView") window["hung"] = hung;
        ++it;
      }
    });
  }
  // Writes the flag directly, as if an earlier run had saved it, and leaves the dirty mark alone.
  // The state table can therefore tell whether the call under test set that mark.
  void set(bool setting, bool flag) {
    state.main.with([&](auto& main) {
      main.config.settings.hide_desktop_icons = setting;
      main.config.icons_hidden_by_us = flag;
    });
  }
  bool flag() {
    return state.main.with([](const auto& main) { return main.config.icons_hidden_by_us; });
  }
  std::size_t sent() {
    const auto s = world.state();
    // The record has no sent_commands until something is sent, so its absence counts as zero.
    const auto* sent = s.if_contains("sent_commands");
    return sent != nullptr ? sent->as_array().size() : 0;
  }
};

// Hiding and showing each take one command, and none is sent when the icons are already as wanted.
// A hung Explorer still counts as told: the flag changes although the icons do not. With no icon
// list nothing is sent, but a flag that no longer applies is cleared. Test mode changes neither
// icons nor flag.
TEST(DesktopIcons, TheStateTable) {
  enum class Icons { visible, hidden, absent };
  struct Case {
    std::string name;
    bool test_mode;
    Icons icons;
    bool hung;
    bool flag;
    bool setting;  // hideDesktopIcons
    std::size_t sends;
    bool flag_after;
    DesktopIcons after;
  } cases[] = {
      {"visible, setting on: hidden by us", false, Icons::visible, false, false, true, 1, true, DesktopIcons::hidden},
      {"visible, setting off: left alone", false, Icons::visible, false, false, false, 0, false, DesktopIcons::visible},
      {"hidden by the user, setting on: not ours", false, Icons::hidden, false, false, true, 0, false,
       DesktopIcons::hidden},
      {"hidden by the user, setting off: never shown", false, Icons::hidden, false, false, false, 0, false,
       DesktopIcons::hidden},
      {"hidden by us, setting off: shown again", false, Icons::hidden, false, true, false, 1, false,
       DesktopIcons::visible},
      {"hidden by us, setting on: kept", false, Icons::hidden, false, true, true, 0, true, DesktopIcons::hidden},
      {"absent, setting on: nothing sent", false, Icons::absent, false, false, true, 0, false, DesktopIcons::absent},
      {"absent, flag set, setting off: flag cleared", false, Icons::absent, false, true, false, 0, false,
       DesktopIcons::absent},
      {"hung Explorer, setting on: counted as sent", false, Icons::visible, true, false, true, 1, true,
       DesktopIcons::visible},
      {"hung Explorer, flag set, setting off: cleared", false, Icons::hidden, true, true, false, 1, false,
       DesktopIcons::hidden},
      {"test mode: nothing ever", true, Icons::visible, false, false, true, 0, false, DesktopIcons::visible},
      {"test mode with the flag: nothing ever", true, Icons::hidden, false, true, false, 0, true, DesktopIcons::hidden},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IconsFixture fixture(c.test_mode);
    fixture.arrange(c.icons == Icons::absent ? std::nullopt : std::optional(c.icons == Icons::visible), c.hung);
    fixture.set(c.setting, c.flag);
    hide_desktop_icons_if_set(fixture.desktop);
    EXPECT_EQ(fixture.sent(), c.sends);
    EXPECT_EQ(fixture.flag(), c.flag_after);
    EXPECT_EQ(desktop_icons_state(fixture.world.platform().windows), c.after);
    // The state needs saving exactly when the flag changed.
    EXPECT_EQ(fixture.state.dirty.load(), c.flag != c.flag_after);
  }
}

// The setting stays on in both rounds and must not matter: the flag alone decides whether the
// icons are shown. It is off afterwards either way.
TEST(DesktopIcons, ShutdownsRestoreShowsOnlyWhatWeHid) {
  for (const bool ours : {true, false}) {
    SCOPED_TRACE(ours);
    IconsFixture fixture;
    fixture.arrange(false, false);
    fixture.set(true, ours);
    restore_desktop_icons(fixture.desktop);
    EXPECT_EQ(desktop_icons_state(fixture.world.platform().windows),
              ours ? DesktopIcons::visible : DesktopIcons::hidden);
    EXPECT_FALSE(fixture.flag());
  }
}

// Regression: the start-up's hide, late on a loaded machine, came after the quit had shown the icons again and
// left them hidden after the program was gone.
TEST(DesktopIcons, NothingIsHiddenOnceTheQuitHasShownTheIcons) {
  IconsFixture fixture;
  fixture.set(true, false);
  // Set before the restore, as it is what the late hide has to notice. The setting is still on and
  // the icons are visible, so without it the hide would go ahead.
  fixture.state.shutting_down = true;
  restore_desktop_icons(fixture.desktop);
  hide_desktop_icons_if_set(fixture.desktop);
  EXPECT_EQ(desktop_icons_state(fixture.world.platform().windows), DesktopIcons::visible);
  EXPECT_FALSE(fixture.flag());
}

// The view's parent is normally Progman or a WorkerW. Renaming the parent's class shows that the
// search does not depend on those names, both for reading the state and for hiding.
TEST(DesktopIcons, TheViewUnderAnyTopLevelWindowIsFound) {
  IconsFixture fixture;
  // Explorer moved the desktop view under a window of another class.
  fixture.world.edit([](json::object& s) {
    for (auto& window : s["windows"].as_array()) {
      auto& record = window.as_object();
      if (record.at("class") == "SHELLDLL_DefView") record["parent"] = 0x10030;  // the WorkerW
      if (record.at("class") == "WorkerW") {
        record["class"] = "Shell_DesktopHost";
        record["visible"] = true;
      }
    }
  });
  EXPECT_EQ(desktop_icons_state(fixture.world.platform().windows), DesktopIcons::visible);
  fixture.set(true, false);
  hide_desktop_icons_if_set(fixture.desktop);
  EXPECT_EQ(desktop_icons_state(fixture.world.platform().windows), DesktopIcons::hidden);
}

// Calls on several threads must not act on the same old visibility, or two could send a command
// for one change. Icons and flag must both end as the last setting says.
TEST(DesktopIcons, TogglesAtOnceEndInTheLastSetting) {
  for (const bool last : {true, false}) {
    SCOPED_TRACE(last);
    IconsFixture fixture;
    std::vector<std::thread> toggles;
    for (int i = 0; i < 8; ++i) {
      // Only the setting is written, not the flag as set() would do, because the running calls own
      // the flag and an overwrite would falsify their result.
      fixture.state.main.with([&](auto& main) { main.config.settings.hide_desktop_icons = i % 2 == 0; });
      toggles.emplace_back([&] { hide_desktop_icons_if_set(fixture.desktop); });
    }
    // Stored before the last call starts, so that at least one call works from the final value.
    fixture.state.main.with([&](auto& main) { main.config.settings.hide_desktop_icons = last; });
    toggles.emplace_back([&] { hide_desktop_icons_if_set(fixture.desktop); });
    for (auto& toggle : toggles) toggle.join();
    EXPECT_EQ(desktop_icons_state(fixture.world.platform().windows),
              last ? DesktopIcons::hidden : DesktopIcons::visible);
    EXPECT_EQ(fixture.flag(), last);
  }
}

}  // namespace
}  // namespace orivane::testing
