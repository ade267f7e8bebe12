#include "space_switch/switching.hpp"

#include <gtest/gtest.h>

#include "space_fixture.hpp"

namespace orivane::space_switch {
namespace {

using testing::rejected;

class Switching : public testing::SpaceFixture {};

TEST_F(Switching, TheActiveSpaceOrAnUnknownIdChangesNothing) {
  EXPECT_EQ(switch_to("system"), boost::json::value(nullptr));
  EXPECT_EQ(switch_to("gone"), rejected("这个桌面已被删除"));
  EXPECT_EQ(broadcasts, 0);
  EXPECT_EQ(config().active_space, "system");
  EXPECT_FALSE(journal_on_disk());
}

// The journal records the real Desktop once, before the first redirection, keeps it from one space to the
// next and is gone when the Desktop is back.
TEST_F(Switching, JournalThroughSystemToAToBAndBack) {
  const std::string a = add("A", "D:\\A", true, false, false);
  const std::string b = add("B", "D:\\B", true, false, false);
  const spaces::Journal recorded{testing::SimWorld::desktop, std::nullopt};
  struct Step {
    std::string id;
    std::string desktop;
    std::optional<spaces::Journal> journal;
  };
  const Step steps[] = {{a, "D:\\A", recorded}, {b, "D:\\B", recorded}, {"system", testing::SimWorld::desktop, {}}};
  for (const auto& step : steps) {
    EXPECT_EQ(switch_to(step.id), boost::json::value(nullptr));
    EXPECT_EQ(windows_desktop(), step.desktop);
    EXPECT_EQ(journal_on_disk(), step.journal);
    EXPECT_EQ(state.space_recovery.copy(), step.journal.value_or(spaces::Journal{}));
  }
  EXPECT_TRUE(world.platform().files.exists("D:\\A"));
}

TEST_F(Switching, RefusedRedirectStillSwitchesWithANoteAndKeepsTheRecord) {
  const std::string a = add("A", "D:\\A", true, false, false);
  fail("known_folders.redirect");
  ASSERT_TRUE(activate_space(desktop, a).ok());
  EXPECT_EQ(config().active_space, a);
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  // Written before the change was tried: the record exists although nothing moved.
  EXPECT_EQ(journal_on_disk(), (spaces::Journal{testing::SimWorld::desktop, std::nullopt}));
  heal();
  ASSERT_TRUE(activate_space(desktop, "system").ok());
  EXPECT_FALSE(journal_on_disk());
}

TEST_F(Switching, UnwritableJournalStopsTheSwitchAndPutsThePreviousSpaceBack) {
  const std::string a = add("A", "D:\\A", true, false, false);
  ASSERT_TRUE(world.platform().files.create_folder("C:\\data\\desktop-recovery.tmp").ok());
  const auto refused = activate_space(desktop, a);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error().message.starts_with("无法写入恢复记录，没有改动桌面位置：")) << refused.error().message;
  EXPECT_EQ(config().active_space, "system");
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
}

TEST_F(Switching, FolderThatCannotBeMadeRollsBack) {
  edit([](config::Config& config) {
    config::Space gone;
    gone.id = "usb";
    gone.name = "USB";
    gone.path = "Q:\\Desk";
    gone.sync_system = true;
    gone.fences = {config::Fence{.id = "parked"}};
    config.spaces.push_back(gone);
    config.fences = {config::Fence{.id = "live"}};
  });
  const auto refused = activate_space(desktop, "usb");
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error().message.starts_with("无法使用文件夹 Q:\\Desk：")) << refused.error().message;
  const config::Config after = config();
  EXPECT_EQ(after.active_space, "system");
  ASSERT_EQ(after.fences.size(), 1u);
  EXPECT_EQ(after.fences[0].id, "live");
  EXPECT_EQ(after.spaces.back().fences[0].id, "parked");
  EXPECT_FALSE(journal_on_disk());
}

TEST_F(Switching, OwnWallpaperIsRecordedFirstAndPutBack) {
  const std::string a = add("A", "D:\\A", false, true, false);
  ASSERT_TRUE(call("update_space", {{"id", a},
                                    {"name", "A"},
                                    {"color", ""},
                                    {"syncSystem", false},
                                    {"ownDock", true},
                                    {"wallpaper", "C:\\Pictures\\work.png"}})
                  .is_null());
  ASSERT_TRUE(activate_space(desktop, a).ok());
  EXPECT_EQ(wallpaper(), "C:\\Pictures\\work.png");
  EXPECT_EQ(journal_on_disk(), (spaces::Journal{std::nullopt, "C:\\Pictures\\home.png"}));
  ASSERT_TRUE(activate_space(desktop, "system").ok());
  EXPECT_EQ(wallpaper(), "C:\\Pictures\\home.png");
  EXPECT_FALSE(journal_on_disk());
}

TEST_F(Switching, WallpaperLeftAloneWhenSameMissingOrUnreadable) {
  struct Case {
    std::string wanted;
    bool unreadable;
  };
  const Case cases[] = {{"c:\\pictures\\HOME.png", false},
                        {"C:\\Pictures\\deleted.png", false},
                        {"C:\\Pictures", false},
                        {"C:\\Pictures\\work.png", true}};
  for (const auto& c : cases) {
    const std::string id = add("W", "D:\\W", false, true, false);
    edit([&](config::Config& config) { config.spaces.back().wallpaper = c.wanted; });
    if (c.unreadable) fail("wallpaper.path");
    ASSERT_TRUE(activate_space(desktop, id).ok());
    heal();
    EXPECT_EQ(wallpaper(), "C:\\Pictures\\home.png") << c.wanted;
    EXPECT_FALSE(journal_on_disk()) << c.wanted;
    ASSERT_TRUE(call("remove_space", {{"id", id}}).is_null());
  }
}

TEST_F(Switching, WithoutTheTestSwitchWindowsIsLeftAlone) {
  ::unsetenv("ORIVANE_TEST_SPACES");
  const std::string a = add("A", "D:\\Later\\A", true, true, false);
  edit([](config::Config& config) { config.spaces.back().wallpaper = "C:\\Pictures\\work.png"; });
  ASSERT_TRUE(world.platform().files.remove_folder("D:\\Later\\A").ok());
  ASSERT_TRUE(activate_space(desktop, a).ok());
  EXPECT_TRUE(world.platform().files.exists("D:\\Later\\A"));
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  EXPECT_EQ(wallpaper(), "C:\\Pictures\\home.png");
  EXPECT_FALSE(journal_on_disk());
}

TEST_F(Switching, OneDriveDesktopIsNeverRedirected) {
  ::setenv("OneDrive", "C:\\Users\\user", 1);
  const std::string a = add("A", "D:\\A", true, false, false);
  const auto applied = [&] {
    edit([&](config::Config& config) { config.active_space = a; });
    return apply_space(desktop);
  }();
  ::unsetenv("OneDrive");
  ASSERT_TRUE(applied.ok());
  EXPECT_EQ(*applied, std::string(onedrive_note));
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  EXPECT_FALSE(journal_on_disk());
}

// Until the real Desktop is known nothing could put it back, so it is never moved.
TEST_F(Switching, UnknownSystemDesktopIsNeverRedirected) {
  const std::string a = add("A", "D:\\A", true, false, false);
  edit([](config::Config& config) { config.system_desktop.clear(); });
  ASSERT_TRUE(activate_space(desktop, a).ok());
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  EXPECT_FALSE(journal_on_disk());
}

TEST_F(Switching, CycleAndIndexFollowTheList) {
  const std::string a = add("A", "D:\\A", false, false, false);
  EXPECT_TRUE(call("cycle_space", {{"step", -2147483647 - 1}}).is_null());
  EXPECT_EQ(config().active_space, a);
  EXPECT_TRUE(call("cycle_space", {{"step", 5}}).is_null());
  EXPECT_EQ(config().active_space, "system");
  switch_space_by_index(desktop, 3);  // no third space: nothing
  EXPECT_EQ(config().active_space, "system");
  switch_space_by_index(desktop, 2);
  EXPECT_EQ(config().active_space, a);
}

}  // namespace
}  // namespace orivane::space_switch
