/*
 * Checks what a click in the dock turns into: window messages posted to an icon's owner or to a
 * taskbar button, or, on Windows 11, a typed shortcut or an opened URI. The first two tests cover
 * the pure steps, which choose the messages and pack their parameters. The others run whole clicks
 * in a simulated world and read back what was posted, typed or launched. Worlds are set up before
 * the click, because the click reads the cursor, the toolbars and the held keys from them.
 */
#include "dock_tray/tray_click.hpp"

#include <gtest/gtest.h>

#include "tray_world.hpp"

namespace orivane::dock_tray {
namespace {

using testing::TrayWorld;

// From version 3 on, a left click adds 0x400 and a right click 0x7B, the context menu message;
// version 0 gets just the button messages. A double click adds nothing in either version tested.
// Names such as middle, or an empty one, count as left.
TEST(TrayClick, MessagesFollowTheButtonAndTheIconsVersion) {
  const struct {
    const char* button;
    std::uint32_t version;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"left", 0, {0x201, 0x202}},          {"left", 3, {0x201, 0x202, 0x400}},
      {"left", 4, {0x201, 0x202, 0x400}},   {"double", 0, {0x203, 0x202}},
      {"double", 4, {0x203, 0x202}},        {"right", 0, {0x204, 0x205}},
      {"right", 3, {0x204, 0x205, 0x7B}},   {"right", 4, {0x204, 0x205, 0x7B}},
      {"middle", 4, {0x201, 0x202, 0x400}}, {"", 0, {0x201, 0x202}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(click_messages(c.button, c.version), c.expected) << c.button << " v" << c.version;
  }
}

// Before version 4, wparam is the icon's id and lparam the message. In version 4 the cursor goes
// into wparam, y in the high half, and the id joins the message in lparam. Coordinates are cut to
// 16 bits, so x = -5 becomes 0xFFFB; uncut, its sign bits would overwrite y.
TEST(TrayClick, ParametersCarryTheCursorFromVersionFourOn) {
  const struct {
    std::uint32_t version;
    platform::Point cursor;
    MessageParameters expected;
  } cases[] = {
      {0, {100, 200}, {7, 0x201}},
      {3, {100, 200}, {7, 0x201}},
      {4, {100, 200}, {(200u << 16) | 100u, 0x201 | (7 << 16)}},
      {4, {-5, 10}, {(10u << 16) | 0xFFFBu, 0x201 | (7 << 16)}},
  };
  for (const auto& c : cases) {
    const auto got = click_parameters(c.version, c.cursor, 7, 0x201);
    EXPECT_EQ(got.wparam, c.expected.wparam) << "v" << c.version;
    EXPECT_EQ(got.lparam, c.expected.lparam) << "v" << c.version;
  }
}

// The key is the owner's handle in decimal and the icon's id: 0x7800 is 30720. The icon has
// version 4, so the cursor put into the world must come back in wparam, and the id 1 in the high
// half of lparam.
TEST(TrayClick, AClassicIconsClickIsPostedToItsOwner) {
  TrayWorld world;
  world.edit([](boost::json::object& state) {
    state["pointer"] = {{"position", {1800, 1050}}, {"buttons", boost::json::array{}}};
  });
  ASSERT_TRUE(click_classic_icon(world.platform(), "30720:1", "right"));
  const auto posted = world.posted();
  ASSERT_EQ(posted.size(), 3u);
  const std::int64_t messages[] = {0x204, 0x205, 0x7B};
  for (std::size_t i = 0; i < posted.size(); ++i) {
    const auto& one = posted[i].as_object();
    EXPECT_EQ(one.at("handle"), 0x7800);
    EXPECT_EQ(one.at("message"), 0x8001);
    EXPECT_EQ(one.at("wparam").to_number<std::uint64_t>(), (1050u << 16) | 1800u);
    EXPECT_EQ(one.at("lparam"), messages[i] | (1 << 16));
  }
}

TEST(TrayClick, ClassicClickFailuresHaveTheirOwnTexts) {
  TrayWorld world;
  auto gone = click_classic_icon(world.platform(), "30720:2", "left");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().message, "该托盘图标已退出");
  // Comes after the first click, which needs readable toolbars to find out that icon 2 is gone.
  world.remove_toolbars();
  auto unreadable = click_classic_icon(world.platform(), "30720:1", "left");
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error().message, "读取系统通知区失败");
  EXPECT_TRUE(world.posted().empty());
}

// The press carries the held button in wparam, 1 for left and 2 for right, and the release carries
// 0. Any other button name is pressed as left.
TEST(TrayClick, ASystemButtonIsPressedInItsMiddle) {
  const struct {
    const char* button;
    std::int64_t down;
    std::int64_t down_wparam;
    std::int64_t up;
  } cases[] = {{"left", 0x201, 1, 0x202}, {"right", 0x204, 2, 0x205}, {"other", 0x201, 1, 0x202}};
  for (const auto& c : cases) {
    TrayWorld world;
    ASSERT_TRUE(click_system_part(world.platform(), "input", c.button)) << c.button;
    const auto posted = world.posted();
    ASSERT_EQ(posted.size(), 2u) << c.button;
    const std::int64_t centre = (24 << 16) | 16;  // the input button's client area is 32 by 48
    EXPECT_EQ(posted[0].at("handle"), 0x10016) << c.button;
    EXPECT_EQ(posted[0].at("message"), c.down) << c.button;
    EXPECT_EQ(posted[0].at("wparam"), c.down_wparam) << c.button;
    EXPECT_EQ(posted[0].at("lparam"), centre) << c.button;
    EXPECT_EQ(posted[1].at("message"), c.up) << c.button;
    EXPECT_EQ(posted[1].at("wparam"), 0) << c.button;
    EXPECT_EQ(posted[1].at("lparam"), centre) << c.button;
  }
}

// With no modifier held, the panels open by Windows+N and Windows+A. A held Shift or Windows key
// would mix with the typed shortcut, so a URI is opened instead. The checks below require that a
// case uses one way and leaves the other untouched.
TEST(TrayClick, OnWindows11TheClockAndQuickSettingsOpenTheirPanels) {
  const struct {
    const char* name;
    const char* kind;
    std::vector<int> held;
    std::optional<int> letter;       // the shortcut typed with the Windows key
    std::optional<std::string> uri;  // or the URI opened
    bool available;
  } cases[] = {
      {"clock", "clock", {}, 'N', std::nullopt, true},
      {"quick settings", "quick", {}, 'A', std::nullopt, true},
      {"clock with Shift held", "clock", {0x10}, std::nullopt, "ms-actioncenter:", true},
      {"quick settings with the right Windows key held",
       "quick",
       {0x5C},
       std::nullopt,
       "ms-actioncenter:controlcenter/&showFooter=true",
       true},
      {"the keyboard has no stand-in", "keyboard", {}, std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    TrayWorld world;
    world.remove_toolbars();
    world.set_build("22631");
    world.edit([&](boost::json::object& state) {
      // Windows 11's taskbar has none of the old system buttons.
      auto& windows = state["windows"].as_array();
      for (auto it = windows.begin(); it != windows.end();) {
        // Windows without a parent entry count as 0 and stay.
        const std::int64_t parent =
            it->as_object().contains("parent") ? it->as_object().at("parent").to_number<std::int64_t>() : 0;
        // erase returns the element after the removed one, so the step to the next is taken just
        // when nothing was erased.
        it = parent == 0x10011 || parent == 0x10015 ? windows.erase(it) : it + 1;
      }
      state["input"] = {{"held", boost::json::value_from(c.held)}};
    });
    const auto clicked = click_system_part(world.platform(), c.kind, "left");
    ASSERT_EQ(static_cast<bool>(clicked), c.available) << c.name;
    if (!c.available) {
      EXPECT_EQ(clicked.error().message, "该系统按钮当前不可用") << c.name;
      continue;
    }
    const auto state = world.state();
    const auto* sent = state.at("input").as_object().if_contains("sent");
    EXPECT_EQ(sent != nullptr && !sent->as_array().empty(), c.letter.has_value()) << c.name;
    if (c.letter && sent != nullptr) {
      const auto steps = sent->as_array().back().at("steps");
      // The Windows key goes down first and comes up last; released before the letter, it would no
      // longer form the shortcut.
      const boost::json::value expected = {{{"key", 0x5B}, {"up", false}},
                                           {{"key", *c.letter}, {"up", false}},
                                           {{"key", *c.letter}, {"up", true}},
                                           {{"key", 0x5B}, {"up", true}}};
      EXPECT_EQ(steps, expected) << c.name;
    }
    const auto* launches = state.if_contains("launches");
    EXPECT_EQ(launches != nullptr && !launches->as_array().empty(), c.uri.has_value()) << c.name;
    if (c.uri && launches != nullptr) {
      EXPECT_EQ(launches->as_array().back().at("file").as_string(), *c.uri) << c.name;
    }
  }
}

}  // namespace
}  // namespace orivane::dock_tray
