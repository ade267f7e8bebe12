/*
 * Starts the program on a simulated desktop with one file and polls the settings page's state
 * until that file's item carries an icon name. It then checks the name's ending and that the data
 * folder's icons directory holds a file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "running_app.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::RunningApp;
using testing_support::TempFolder;

// No icon was ever shown on a fresh data folder: nothing made its "icons" folder, so every icon write failed.
TEST(AppProcess, DesktopItemsGetTheirIconsOnAFreshDataFolder) {
  testing::SimWorld sim;
  sim.put("C:\\Users\\user\\Desktop\\notes.txt", "hello");
  const TempFolder scratch;
  // The test does not create this folder: with it already there, the start would not be a fresh
  // one.
  const auto data = scratch / "data";

  RunningApp app(sim.root(), data, scratch);
  app.post_control("/shell/tray/menu?id=settings");
  app.wait_for_line("orivane: page settings ");

  std::string icon;
  boost::json::object reply;
  testing_support::eventually([&] {
    reply = app.invoke("settings", "get_state");
    // A refused call ends the polling at once, so that the assertion below prints the reply.
    if (!reply["ok"].as_bool()) return true;
    for (const auto& item : reply["value"].at("items").as_array()) {
      if (item.at("name") == "notes.txt" && item.at("icon").is_string()) icon = item.at("icon").as_string().c_str();
    }
    return !icon.empty();
  });
  ASSERT_TRUE(reply["ok"].as_bool()) << boost::json::serialize(reply);
  ASSERT_FALSE(icon.empty()) << "notes.txt never got an icon";
  EXPECT_TRUE(icon.ends_with(".png")) << icon;
  std::size_t cached = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data / "icons")) cached += entry.is_regular_file();
  EXPECT_GE(cached, 1u);

  app.terminate();
  app.wait_for_line("orivane: exit 0");
}

}  // namespace
}  // namespace orivane
