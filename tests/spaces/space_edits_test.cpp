/*
 * Exercises the edits of the space list on a Config in memory: making, changing and removing a
 * space. make_new_space only returns a record, which the caller has to append, while change_space
 * and remove_space_record work on the Config itself. Tests that need another active space call
 * select_space first, since that decides whose pins are live in config.pins. Refusals are compared
 * by the exact text the user sees.
 */
#include "spaces/space_edits.hpp"

#include <gtest/gtest.h>

#include "spaces/space_model.hpp"

namespace orivane::spaces {
namespace {

config::Config with_spaces(std::size_t others) {
  config::Config config;
  config.system_desktop = "C:\\Users\\user\\Desktop";
  config.pins = {config::Pin{.id = "p1", .name = "Editor"}};
  // A fresh Config already holds the system space, so others counts the spaces besides it:
  // with_spaces(2) has three, and s0 is at index 1, not 0.
  for (std::size_t i = 0; i < others; ++i) {
    config::Space space;
    space.id = "s" + std::to_string(i);
    space.path = "D:\\S" + std::to_string(i);
    config.spaces.push_back(space);
  }
  return config;
}

// The empty string leaves the colour to the palette, and the final true asks for an own dock.
NewSpace request(std::string path, bool sync = false) { return {"工作", std::move(path), "", sync, true}; }

TEST(MakeNewSpace, RefusesWithTheUsersText) {
  const config::Config config = with_spaces(1);
  const std::string root_text(drive_root_text);
  // Each case breaks one rule. The paths are compared after normalising, so d:\s0 meets the
  // existing D:\S0, and c:/users/user/desktop/ is found to be the system Desktop. D: becomes a
  // drive root, which is refused only because sync is asked for.
  const std::pair<NewSpace, std::string> cases[] = {
      {{" \u3000 ", "D:\\A", "", false, false}, "名称不能为空"},
      {request("abc"), "请选择一个本地盘上的文件夹"},
      {request("D:foo"), "请选择一个本地盘上的文件夹"},
      {request("\\\\server\\share"), "请选择一个本地盘上的文件夹"},
      {request("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"), "请选择一个本地盘上的文件夹"},
      {request("d:\\s0"), "这个文件夹已经是一个桌面了"},
      {request("c:/users/user/desktop/"), "这是系统桌面本身，不用再添加"},
      {request("D:", true), root_text},
  };
  for (const auto& [new_space, text] : cases) {
    const auto made = make_new_space(config, new_space, "id");
    ASSERT_FALSE(made.ok()) << new_space.path;
    EXPECT_EQ(made.error().message, text) << new_space.path;
  }
  // The case above compares this text with itself, so its length is checked here as well; size()
  // counts bytes, not characters.
  EXPECT_EQ(root_text.size(), 201u);
}

TEST(MakeNewSpace, LimitIsNineSpaces) {
  // The system space counts towards the limit: seven others make eight and leave room for the
  // ninth, eight others already make nine.
  EXPECT_TRUE(make_new_space(with_spaces(7), request("E:\\New"), "id").ok());
  const auto refused = make_new_space(with_spaces(8), request("E:\\New"), "id");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, "最多 9 个桌面");
}

TEST(MakeNewSpace, CutsByCharactersAndPicksThePalette) {
  std::string chinese;
  for (int i = 0; i < 50; ++i) chinese += "桌";
  auto made = make_new_space(with_spaces(0), {chinese, "D:", std::string(20, 'c'), false, false}, "id");
  ASSERT_TRUE(made.ok());
  // Each of these characters takes three bytes in UTF-8, so 120 bytes are 40 whole characters; a
  // cut by bytes could split one.
  EXPECT_EQ(made->name.size(), 120u);
  EXPECT_EQ(made->color, std::string(16, 'c'));
  EXPECT_EQ(made->path, "D:\\");
  EXPECT_TRUE(made->pins.empty());
  // Without a colour the choice follows the number of existing spaces and wraps around: six others
  // give the same colour as none.
  EXPECT_EQ(make_new_space(with_spaces(0), request("E:\\A"), "id")->color, "#3d6bff");
  EXPECT_EQ(make_new_space(with_spaces(1), request("E:\\A"), "id")->color, "#e0832f");
  EXPECT_EQ(make_new_space(with_spaces(6), request("E:\\A"), "id")->color, "#3d6bff");
}

TEST(MakeNewSpace, OwnDockStartsWithACopyOfTheSystemDock) {
  config::Config config = with_spaces(0);
  auto made = make_new_space(config, request("E:\\A"), "new");
  ASSERT_TRUE(made.ok());
  config.spaces.push_back(*made);
  // The new space was given its pins by value, so a pin added to the system dock afterwards must
  // not show up in it.
  config.pins.push_back(config::Pin{.id = "p2"});
  EXPECT_EQ(config.spaces.back().pins.size(), 1u);
  EXPECT_EQ(config.spaces.back().pins[0].id, "p1");
}

TEST(ChangeSpace, RulesOfTheRecord) {
  config::Config config = with_spaces(1);
  config.spaces[0].wallpaper = "C:\\old.png";
  config.spaces[1].path = "D:\\";
  config.spaces[1].color = "#111111";

  // Syncing a drive root is refused, and the refusal must come before anything is written: the
  // name is still empty afterwards.
  auto refused = change_space(config, {"s0", "X", "", true, true, std::nullopt});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message, std::string(drive_root_text));
  EXPECT_EQ(config.spaces[1].name, "");

  // The name is trimmed, a blank colour keeps the old one, and a blank wallpaper means none.
  ASSERT_TRUE(change_space(config, {"s0", " 盘 ", " ", false, true, "  "}).ok());
  EXPECT_EQ(config.spaces[1].name, "盘");
  EXPECT_EQ(config.spaces[1].color, "#111111");
  EXPECT_EQ(config.spaces[1].wallpaper, std::nullopt);

  // The system space keeps its own dock and never syncs, whatever is asked: the call passes the
  // opposite of both. A wallpaper that is not blank is stored untrimmed.
  ASSERT_TRUE(change_space(config, {"system", "Home", "#222222", true, false, " C:\\new.png"}).ok());
  EXPECT_EQ(config.spaces[0].name, "Home");
  EXPECT_TRUE(config.spaces[0].own_dock);
  EXPECT_FALSE(config.spaces[0].sync_system);
  EXPECT_EQ(config.spaces[0].wallpaper, " C:\\new.png");

  EXPECT_EQ(change_space(config, {"gone", "n", "", false, false, std::nullopt}).error().message, "这个桌面已被删除");
  EXPECT_EQ(change_space(config, {"s0", " ", "", false, false, std::nullopt}).error().message, "名称不能为空");
}

TEST(ChangeSpace, OwnDockOnTheActiveSpaceMovesThePins) {
  config::Config config = with_spaces(1);
  config.spaces[1].own_dock = true;
  config.spaces[1].pins = {config::Pin{.id = "own"}};
  ASSERT_TRUE(select_space(config, "s0").ok());
  ASSERT_EQ(config.pins[0].id, "own");
  // The value is true because the live pins changed. Giving up the own dock brings back the
  // system's p1 and parks own in the record, so that the next call can make it live again.
  ASSERT_TRUE(change_space(config, {"s0", "n", "", false, false, std::nullopt}).value());
  EXPECT_EQ(config.pins[0].id, "p1");
  EXPECT_EQ(config.spaces[1].pins[0].id, "own");
  ASSERT_TRUE(change_space(config, {"s0", "n", "", false, true, std::nullopt}).value());
  EXPECT_EQ(config.pins[0].id, "own");
}

TEST(RemoveSpaceRecord, KeepsTheSystemSpaceAndLeavesTheActiveOneFirst) {
  config::Config config = with_spaces(2);
  EXPECT_EQ(remove_space_record(config, "system").error().message, "系统桌面不能删除");
  EXPECT_EQ(remove_space_record(config, "gone").error().message, "这个桌面已被删除");
  ASSERT_TRUE(select_space(config, "s1").ok());
  // Removing the active space makes the system space active first, so active_space doesn't keep an
  // id that is gone.
  ASSERT_TRUE(remove_space_record(config, "s1").ok());
  EXPECT_EQ(config.active_space, "system");
  ASSERT_EQ(config.spaces.size(), 2u);
  EXPECT_EQ(config.spaces[1].id, "s0");
}

}  // namespace
}  // namespace orivane::spaces
