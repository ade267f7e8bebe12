#include "space_switch/space_commands.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

#include "space_fixture.hpp"
#include "spaces/space_model.hpp"

namespace orivane::space_switch {
namespace {

using testing::rejected;

class SpaceCommands : public testing::SpaceFixture {};

boost::json::object add_args(const std::string& name, const std::string& path, bool sync) {
  return {{"name", name}, {"path", path}, {"color", ""}, {"syncSystem", sync}, {"ownDock", false}, {"activate", false}};
}

// A refused request changes nothing and makes no folder.
TEST_F(SpaceCommands, AddRefusalsMakeNoFolder) {
  add("Taken", "D:\\Taken", false, false, false);
  const std::pair<boost::json::object, std::string> cases[] = {
      {add_args("  ", "D:\\Blank", false), "名称不能为空"},
      {add_args("x", "Relative", false), "请选择一个本地盘上的文件夹"},
      {add_args("x", "D:Rel", false), "请选择一个本地盘上的文件夹"},
      {add_args("x", "d:\\TAKEN\\", false), "这个文件夹已经是一个桌面了"},
      {add_args("x", "D:", true), std::string(spaces::drive_root_text)},
  };
  const std::size_t before = config().spaces.size();
  for (const auto& [args, text] : cases) EXPECT_EQ(call("add_space", args), rejected(text)) << text;
  EXPECT_EQ(config().spaces.size(), before);
  EXPECT_FALSE(world.platform().files.exists("D:\\Blank"));
  const auto missing_drive = call("add_space", add_args("x", "Q:\\Desk", false));
  ASSERT_TRUE(missing_drive.is_object());
  EXPECT_TRUE(std::string(missing_drive.at("error").as_string()).starts_with("无法创建文件夹 Q:\\Desk："));
}

TEST_F(SpaceCommands, AddAndActivateThenRemoveTheActiveSpace) {
  const std::string id = add("工作", "D:\\Work", true, true, true);
  EXPECT_EQ(config().active_space, id);
  EXPECT_EQ(windows_desktop(), "D:\\Work");
  ASSERT_TRUE(world.platform().files.write_file("D:\\Work\\note.txt", "kept").ok());
  EXPECT_EQ(call("remove_space", {{"id", id}}), boost::json::value(nullptr));
  EXPECT_EQ(config().active_space, "system");
  EXPECT_EQ(config().spaces.size(), 1u);
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  EXPECT_EQ(world.platform().files.read_file("D:\\Work\\note.txt").value(), "kept");
  EXPECT_EQ(call("remove_space", {{"id", "system"}}), rejected("系统桌面不能删除"));
  EXPECT_EQ(call("remove_space", {{"id", id}}), rejected("这个桌面已被删除"));
}

// Eight spaces leave room for one: of several adds at once exactly one gets in.
TEST_F(SpaceCommands, ConcurrentAddsNeverPassTheLimit) {
  for (int i = 0; i < 7; ++i) add("S", "D:\\S" + std::to_string(i), false, false, false);
  std::vector<boost::json::value> replies(6);
  {
    std::vector<std::jthread> callers;
    for (std::size_t i = 0; i < replies.size(); ++i) {
      callers.emplace_back(
          [&, i] { replies[i] = call("add_space", add_args("N", "D:\\N" + std::to_string(i), false)); });
    }
  }
  const auto accepted = std::count_if(replies.begin(), replies.end(), [](const auto& r) { return r.is_string(); });
  EXPECT_EQ(accepted, 1);
  for (const auto& reply : replies) {
    if (!reply.is_string()) {
      EXPECT_EQ(reply, rejected("最多 9 个桌面"));
    }
  }
  EXPECT_EQ(config().spaces.size(), 9u);
}

TEST_F(SpaceCommands, ScanSpaceDriveCountsRootEntriesOfTheActiveSpace) {
  ASSERT_TRUE(world.platform().files.write_file("D:\\root.txt", "").ok());
  ASSERT_TRUE(world.platform().files.create_folder("D:\\Games").ok());
  const std::string inactive = add("B", "D:\\B", false, false, false);
  const std::string active = add("A", "D:\\A", false, false, true);
  EXPECT_EQ(call("scan_space_drive", {{"id", "system"}, {"on", false}}), rejected("系统桌面不扫描整个盘"));
  EXPECT_EQ(call("scan_space_drive", {{"id", "gone"}, {"on", true}}), rejected("这个桌面已被删除"));
  EXPECT_EQ(call("scan_space_drive", {{"id", inactive}, {"on", true}}), boost::json::value(0));
  const auto count = call("scan_space_drive", {{"id", active}, {"on", true}});
  ASSERT_TRUE(count.is_number()) << boost::json::serialize(count);
  EXPECT_GE(count.to_number<int>(), 2);  // root.txt and Games; the space's own folder A and B also lie there
  EXPECT_EQ(call("scan_space_drive", {{"id", active}, {"on", false}}), boost::json::value(0));
}

TEST_F(SpaceCommands, FolderPickerStartsAtTheNearestExistingFolder) {
  auto& files = world.platform().files;
  ASSERT_TRUE(files.create_folder("D:\\Spaces").ok());
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"D:\\Spaces\\New\\Deeper", "D:\\Spaces"},
      {"D:\\Desktop", "D:\\"},
      {"relative\\path", std::nullopt},
      {"Q:\\Missing", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [start, folder] : cases)
    EXPECT_EQ(picker_start_folder(files, start), folder) << start.value_or("null");
}

TEST_F(SpaceCommands, ListDrivesNamesTheSpaceOnEachDrive) {
  const std::string id = add("A", "d:\\A", false, false, false);
  const auto drives = call("list_drives");
  ASSERT_TRUE(drives.is_array());
  ASSERT_EQ(drives.as_array().size(), 2u);
  EXPECT_EQ(drives.as_array()[1].at("root"), "D:\\");
  EXPECT_EQ(drives.as_array()[1].at("space"), boost::json::value(id));
  EXPECT_TRUE(drives.as_array()[0].at("space").is_null());
}

// Every fence and pin stays with its owner whatever mix of switches, adds, removes and own-dock changes runs.
TEST_F(SpaceCommands, FencesAndPinsAreConservedOverRandomChanges) {
  using Owned = std::map<std::string, std::vector<std::string>>;
  const auto fences_by_space = [](const config::Config& c) {
    Owned out;
    for (const auto& s : c.spaces) {
      out[s.id];
      for (const auto& f : s.id == c.active_space ? c.fences : s.fences) out[s.id].push_back(f.id);
    }
    return out;
  };
  const auto pins_by_space = [](const config::Config& c) {
    Owned out;
    const std::string owner = spaces::space_id_or_system(c.spaces, c.active_space);
    for (const auto& s : c.spaces) {
      out[s.id];
      for (const auto& p : s.id == owner ? c.pins : s.pins) out[s.id].push_back(p.id);
    }
    return out;
  };
  edit([](config::Config& c) {
    c.fences = {config::Fence{.id = "f-system"}};
    c.pins = {config::Pin{.id = "p-system"}};
  });
  std::mt19937 random(17);
  int serial = 0;
  for (int round = 0; round < 120; ++round) {
    const config::Config before = config();
    Owned fences = fences_by_space(before);
    Owned pins = pins_by_space(before);
    const auto& list = before.spaces;
    const std::string some = list[random() % list.size()].id;
    switch (random() % 5) {
      case 0:
      case 1:
        ASSERT_TRUE(switch_to(some).is_null());
        break;
      case 2: {
        const bool own = random() % 2 == 0;
        const auto id = call("add_space", {{"name", "S"},
                                           {"path", "D:\\S" + std::to_string(serial++)},
                                           {"color", ""},
                                           {"syncSystem", random() % 2 == 0},
                                           {"ownDock", own},
                                           {"activate", random() % 2 == 0}});
        if (!id.is_string()) break;  // the limit
        fences[std::string(id.as_string())] = {};
        pins[std::string(id.as_string())] = own ? pins["system"] : std::vector<std::string>{};
        edit([&](config::Config& c) {  // the new space gets a fence of its own, wherever it lives now
          const std::string fence_id = "f-" + std::string(id.as_string());
          if (c.active_space == id.as_string()) {
            c.fences.push_back(config::Fence{.id = fence_id});
          } else {
            c.spaces.back().fences.push_back(config::Fence{.id = fence_id});
          }
        });
        fences[std::string(id.as_string())] = {"f-" + std::string(id.as_string())};
        break;
      }
      case 3:
        if (some == "system") break;
        ASSERT_TRUE(call("remove_space", {{"id", some}}).is_null());
        fences.erase(some);
        pins.erase(some);
        break;
      case 4: {
        const auto& target = *std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.id == some; });
        ASSERT_TRUE(call("update_space", {{"id", some},
                                          {"name", "S"},
                                          {"color", ""},
                                          {"syncSystem", target.sync_system},
                                          {"ownDock", !target.own_dock},
                                          {"wallpaper", nullptr}})
                        .is_null());
        break;
      }
    }
    const config::Config after = config();
    EXPECT_EQ(fences_by_space(after), fences) << "round " << round;
    EXPECT_EQ(pins_by_space(after), pins) << "round " << round;
  }
  ASSERT_TRUE(switch_to("system").is_null());
  EXPECT_EQ(windows_desktop(), testing::SimWorld::desktop);
  EXPECT_FALSE(journal_on_disk());
}

}  // namespace
}  // namespace orivane::space_switch
