#include "dock_tray/classic_icons.hpp"

#include <gtest/gtest.h>

#include "tray_world.hpp"

namespace orivane::dock_tray {
namespace {

using testing::overflow_toolbar;
using testing::tray_toolbar;
using testing::TrayWorld;

struct Listed {
  std::string key;
  std::string tip;
  bool hidden = false;
  bool system = false;
  bool operator==(const Listed&) const = default;
};

std::vector<Listed> listed(platform::Platform& platform) {
  std::vector<Listed> out;
  if (const auto icons = read_classic_tray_icons(platform)) {
    for (const auto& icon : *icons) out.push_back({icon.key, icon.tip, icon.hidden, icon.system});
  }
  return out;
}

boost::json::object with(boost::json::object icon, std::string_view key, boost::json::value value) {
  icon[key] = std::move(value);
  return icon;
}

TEST(ClassicIcons, ReadsTheDemoMachinesToolbarsThenItsOverflowArea) {
  TrayWorld world;
  const std::vector<Listed> expected{
      {"30720:1", "Mail 邮件\n3 封未读", false, false},
      {"30736:1", "云盘同步\n已是最新", false, false},
      {"30752:1", "聊天", false, false},
      {"30768:1", "扬声器: 48%", false, true},
      {"30784:1", "更新助手\n有 2 个可用更新", true, false},
      {"30800:1", "安全连接\n已断开", true, false},
  };
  EXPECT_EQ(listed(world.platform()), expected);
  const auto icons = read_classic_tray_icons(world.platform());
  ASSERT_TRUE(icons);
  EXPECT_EQ((*icons)[0].callback, 0x8001u);
  EXPECT_EQ((*icons)[0].version, 4u);
  EXPECT_EQ((*icons)[0].icon, 0x30001u);
}

TEST(ClassicIcons, LeavesOutWhatTheDockMustNotShow) {
  const auto plain = [](std::uint64_t toolbar, std::uint64_t owner, const char* tip) {
    return TrayWorld::icon(toolbar, owner, 1, tip);
  };
  const struct {
    const char* name;
    boost::json::array icons;
    std::vector<Listed> expected;
  } cases[] = {
      {"a hidden button",
       {with(plain(tray_toolbar, 0x9001, "hidden"), "button_hidden", true), plain(tray_toolbar, 0x9002, "shown")},
       {{"36866:1", "shown"}}},
      {"an owner that is gone",
       {plain(tray_toolbar, 0x9999, "gone"), plain(tray_toolbar, 0x9002, "shown")},
       {{"36866:1", "shown"}}},
      {"the program's own icon",
       {plain(tray_toolbar, 0x9003, "own"), plain(tray_toolbar, 0x9002, "shown")},
       {{"36866:1", "shown"}}},
      {"an icon in both areas is listed once, as the first",
       {plain(tray_toolbar, 0x9001, "first"), plain(overflow_toolbar, 0x9001, "again")},
       {{"36865:1", "first"}}},
      {"a tip is trimmed; a tip of blanks is empty",
       {plain(tray_toolbar, 0x9001, "  padded \n"), plain(tray_toolbar, 0x9002, "   ")},
       {{"36865:1", "padded"}, {"36866:1", ""}}},
      {"a hung button ends the read",
       {plain(tray_toolbar, 0x9001, "before"), with(plain(tray_toolbar, 0x9002, "hung"), "hang", true),
        plain(tray_toolbar, 0x9004, "after")},
       {{"36865:1", "before"}}},
  };
  for (const auto& c : cases) {
    TrayWorld world;
    world.add_owner(0x9001, 5900);
    world.add_owner(0x9002, 5901);
    world.add_owner(0x9003, world.platform().processes.own_process_id());
    world.add_owner(0x9004, 5902);
    world.set_icons(c.icons);
    std::vector<Listed> expected = c.expected;
    EXPECT_EQ(listed(world.platform()), expected) << c.name;
  }
}

TEST(ClassicIcons, LongTipsNeverOverrunTheReservedMemory) {
  const struct {
    std::size_t length;
    std::size_t kept;
  } cases[] = {{1500, 1000}, {2015, 1000}, {2016, 0}, {5000, 0}};
  for (const auto& c : cases) {
    TrayWorld world;
    world.add_owner(0x9001, 5900);
    world.set_icons({TrayWorld::icon(tray_toolbar, 0x9001, 1, std::string(c.length, 'x'))});
    const auto icons = read_classic_tray_icons(world.platform());
    ASSERT_TRUE(icons) << c.length;
    EXPECT_EQ((*icons)[0].tip.size(), c.kept) << c.length;
    EXPECT_FALSE(world.state().contains("remote_overruns")) << c.length;
  }
}

TEST(ClassicIcons, NoneWhenTheToolbarCannotBeRead) {
  const struct {
    const char* name;
    std::function<void(TrayWorld&)> arrange;
  } cases[] = {
      {"Explorer cannot be opened",
       [](TrayWorld& world) {
         world.edit([](boost::json::object& state) {
           state["failures"].as_object()["notify_area.reserve_remote_memory"] = {{"code", 5},
                                                                                 {"message", "Access is denied."}};
         });
       }},
      {"the toolbar hangs",
       [](TrayWorld& world) {
         world.edit([](boost::json::object& state) {
           for (auto& window : state["windows"].as_array()) {
             if (window.as_object()["handle"] == tray_toolbar) window.as_object()["hung"] = true;
           }
         });
       }},
      {"no icons at all", [](TrayWorld& world) { world.set_icons({}); }},
      {"no toolbar (Windows 11)", [](TrayWorld& world) { world.remove_toolbars(); }},
  };
  for (const auto& c : cases) {
    TrayWorld world;
    c.arrange(world);
    EXPECT_FALSE(read_classic_tray_icons(world.platform())) << c.name;
  }
}

}  // namespace
}  // namespace orivane::dock_tray
