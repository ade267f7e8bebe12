/*
 * Calls the tray commands by name with JSON arguments and checks the JSON that comes back.
 * TrayDesk registers the commands over a simulated notification area, and its call method passes a
 * request through the command table. Success of a click is null, a failure an object with the
 * error text. Clicks add up in the shared world, so the count of posted messages covers the whole
 * test.
 */
#include "dock_tray/tray_commands.hpp"

#include <gtest/gtest.h>

#include "state/app_state.hpp"
#include "support/command_call.hpp"
#include "tray_world.hpp"

namespace orivane::dock_tray {
namespace {

// The tray's commands in a table over the demo machine's notification area, called as a page calls them.
struct TrayDesk {
  // Members are built in this order, and desktop takes the world's platform, app and state, so it
  // has to come after them.
  testing::TrayWorld world;
  state::AppState state{"C:\\data", config::default_config(), true};
  webshell::Application app{{.announce = [](std::string_view) {}}};
  state::Desktop desktop{app, state, world.platform(), [] {}};
  std::shared_ptr<commands::CommandTable> table = std::make_shared<commands::CommandTable>();

  TrayDesk() { EXPECT_TRUE(register_tray_commands(*table, desktop)); }
  boost::json::value call(const std::string& name, std::string_view args = "{}") {
    return testing::call_command(table, app, name, args);
  }
};

boost::json::value rejected(std::string_view text) { return boost::json::object{{"error", text}}; }

TEST(TrayCommands, TheDockReadsAndClicksTheNotificationArea) {
  TrayDesk desk;
  const auto dock = desk.call("get_tray_dock");
  ASSERT_TRUE(dock.is_object()) << dock;
  EXPECT_EQ(dock.at("available"), true);
  EXPECT_EQ(dock.at("icons").as_array().size(), 6u);
  EXPECT_EQ(dock.at("system").as_array().size(), 5u);

  const struct {
    const char* args;
    boost::json::value expected;
  } clicks[] = {
      {R"({"key": "30720:1", "button": "left"})", nullptr},
      {R"({"key": "30720:9", "button": "left"})", rejected("该托盘图标已退出")},
      {R"({"key": "h30720:1", "button": "left"})", rejected("该托盘图标已退出")},
  };
  // The key starting with h has the form used for host icons; none is recorded here, so it fails
  // like an id that is gone, although 30720:1 itself exists.
  for (const auto& c : clicks) EXPECT_EQ(desk.call("tray_dock_click", c.args), c.expected) << c.args;

  const struct {
    const char* args;
    boost::json::value expected;
  } presses[] = {
      {R"({"kind": "notify", "button": "right"})", nullptr},
      {R"({"kind": "quick", "button": "left"})", rejected("该系统按钮当前不可用")},
  };
  for (const auto& c : presses) EXPECT_EQ(desk.call("tray_dock_system_click", c.args), c.expected) << c.args;
  // The refused clicks must have posted nothing, or the total would be higher.
  EXPECT_EQ(desk.world.posted().size(), 5u) << "three for the icon, two for the notification button";
}

// The overlay reads these keys to place the system entry; compared as text so their order holds too.
TEST(TrayCommands, TheNativeTrayStateAsThePageReadsIt) {
  TrayDesk desk;
  EXPECT_EQ(boost::json::serialize(desk.call("get_native_tray_state")),
            R"({"nativeVisible":true,"bounds":[1700,1032,1920,1080],"mode":"native-full"})");
  // With the taskbar window hidden, bounds stays in the answer as null instead of being left out.
  ASSERT_TRUE(desk.world.platform().windows.show({0x10010}, platform::Visibility::hidden));
  EXPECT_EQ(boost::json::serialize(desk.call("get_native_tray_state")),
            R"({"nativeVisible":false,"bounds":null,"mode":"unavailable"})");
}

}  // namespace
}  // namespace orivane::dock_tray
