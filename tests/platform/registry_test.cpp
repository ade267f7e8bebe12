#include <gtest/gtest.h>

#include "platform/types.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

TEST(Registry, TypedValuesAreWrittenReadAndRemoved) {
  SimWorld sim;
  auto& registry = sim.platform().registry;
  const auto root = RegistryRoot::current_user;
  ASSERT_TRUE(registry.write(root, "Software\\Orivane", "Name", RegistryValue::string("桌面")));
  ASSERT_TRUE(registry.write(root, "SOFTWARE\\orivane", "Count", RegistryValue::dword(7)));
  EXPECT_EQ(*registry.read(root, "software\\ORIVANE", "name"), RegistryValue::string("桌面"));
  EXPECT_EQ(*registry.read(root, "Software\\Orivane", "Count"), RegistryValue::dword(7));
  // The machine's keys are apart from the user's.
  auto other = registry.read(RegistryRoot::local_machine, "Software\\Orivane", "Name");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().code, error_code::file_not_found);
  ASSERT_TRUE(registry.write(root, "Software\\Orivane", "NAME", RegistryValue::string("new")));
  EXPECT_EQ(registry.read(root, "Software\\Orivane", "Name")->text, "new");
  ASSERT_TRUE(registry.remove(root, "Software\\Orivane", "name"));
  EXPECT_FALSE(registry.read(root, "Software\\Orivane", "Name"));
  EXPECT_FALSE(registry.remove(root, "Software\\Orivane", "Name"));
}

TEST(Registry, ExpandableStringsKeepTheirType) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    state["registry"].as_object()["HKLM\\Software\\X"] =
        boost::json::object{{"Path", boost::json::object{{"type", "REG_EXPAND_SZ"}, {"data", "%TEMP%"}}}};
  });
  auto value = sim.platform().registry.read(RegistryRoot::local_machine, "Software\\X", "Path");
  ASSERT_TRUE(value);
  EXPECT_EQ(value->type, RegistryType::expandable_string);
}

TEST(KnownFolders, DefaultsAndDesktopRedirection) {
  SimWorld sim;
  auto& known = sim.platform().known_folders;
  EXPECT_EQ(*known.path(KnownFolder::desktop), SimWorld::desktop);
  EXPECT_EQ(*known.path(KnownFolder::public_desktop), "C:\\Users\\Public\\Desktop");
  EXPECT_EQ(*known.path(KnownFolder::local_app_data), "C:\\Users\\user\\AppData\\Local");
  EXPECT_EQ(*known.path(KnownFolder::profile), "C:\\Users\\user");
  EXPECT_TRUE(known.path(KnownFolder::programs)->ends_with("Start Menu\\Programs"));
  EXPECT_TRUE(known.path(KnownFolder::common_programs)->starts_with("C:\\ProgramData"));

  ASSERT_TRUE(known.redirect(KnownFolder::desktop, "C:\\Spaces\\Work"));
  EXPECT_EQ(*known.path(KnownFolder::desktop), "C:\\Spaces\\Work");
  EXPECT_FALSE(known.redirect(KnownFolder::desktop, "Q:\\Nowhere"));
  EXPECT_EQ(*known.path(KnownFolder::desktop), "C:\\Spaces\\Work");

  sim.edit([](boost::json::object& state) {
    state["failures"].as_object()["known_folders.redirect"] =
        boost::json::object{{"code", 5}, {"message", "Access is denied."}};
  });
  auto refused = known.redirect(KnownFolder::desktop, SimWorld::desktop);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, error_code::access_denied);
  EXPECT_EQ(refused.error().message, "Access is denied.");
  EXPECT_EQ(*known.path(KnownFolder::desktop), "C:\\Spaces\\Work");
}

TEST(KnownFolders, IdsNameTheirFolders) {
  EXPECT_EQ(known_folder_from_id("{b4bfcc3a-db2c-424c-b029-7fe99a87c641}"), KnownFolder::desktop);
  EXPECT_EQ(known_folder_from_id(known_folder_id(KnownFolder::common_programs)), KnownFolder::common_programs);
  EXPECT_FALSE(known_folder_from_id("B4BFCC3A-DB2C-424C-B029-7FE99A87C641"));
}

TEST(Wallpaper, SetAndReadWithItsRegistryValues) {
  SimWorld sim;
  auto& p = sim.platform();
  EXPECT_EQ(*p.wallpaper.path(), "");
  ASSERT_TRUE(p.wallpaper.set_path("C:\\Users\\user\\Pictures\\sea.jpg"));
  EXPECT_EQ(*p.wallpaper.path(), "C:\\Users\\user\\Pictures\\sea.jpg");
  EXPECT_EQ(p.registry.read(RegistryRoot::current_user, "Control Panel\\Desktop", "Wallpaper")->text,
            "C:\\Users\\user\\Pictures\\sea.jpg");
  EXPECT_EQ(p.registry.read(RegistryRoot::current_user, "Control Panel\\Desktop", "WallpaperStyle")->text, "10");
  EXPECT_EQ(p.registry.read(RegistryRoot::current_user, "Control Panel\\Desktop", "TileWallpaper")->text, "0");
  EXPECT_EQ(p.registry.read(RegistryRoot::current_user, "Control Panel\\Colors", "Background")->text, "0 0 0");
}

TEST(Monitors, ComeFromTheWorldInItsOrder) {
  SimWorld sim;
  sim.edit([](boost::json::object& state) {
    state["monitors"] = boost::json::array{
        boost::json::object{{"device", "\\\\.\\DISPLAY2"}, {"rect", {-1280, 0, 0, 1024}}, {"dpi", 120}},
        boost::json::object{
            {"device", ""}, {"rect", {0, 0, 1920, 1080}}, {"work", {0, 0, 1920, 1040}}, {"primary", true}}};
  });
  auto monitors = sim.platform().monitors.list();
  ASSERT_TRUE(monitors);
  ASSERT_EQ(monitors->size(), 2u);
  EXPECT_EQ((*monitors)[0], (MonitorDesc{"\\\\.\\DISPLAY2", {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, 120, false}));
  EXPECT_EQ((*monitors)[1], (MonitorDesc{"", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96, true}));
  sim.edit([](boost::json::object& state) {
    state["failures"].as_object()["monitors.list"] = boost::json::object{{"code", 87}};
  });
  EXPECT_FALSE(sim.platform().monitors.list());
}

TEST(Com, IsRecordedPerThread) {
  SimWorld sim;
  auto& com = sim.platform().com;
  com.init_single_threaded();
  EXPECT_TRUE(com.initialised_on_this_thread());
  bool other_thread = true;
  std::thread([&] { other_thread = com.initialised_on_this_thread(); }).join();
  EXPECT_FALSE(other_thread);
}

}  // namespace
}  // namespace orivane::platform
