#include "dock_tray/notification_area_host.hpp"

#include <gtest/gtest.h>

#include "dock_tray/tray_click.hpp"
#include "dock_tray/tray_snapshot.hpp"
#include "support/eventually.hpp"
#include "support/test_log.hpp"
#include "tray_world.hpp"

namespace orivane::dock_tray {
namespace {

using namespace std::chrono_literals;
using testing::TrayWorld;
using testing_support::eventually;

// A Windows 11 machine: no notification toolbars, no old system buttons; icons reach the program's host.
struct Windows11 {
  Windows11() {
    world.remove_toolbars();
    world.set_build("22631");
    world.add_owner(0x9001, 5900);
    world.add_owner(0x9002, 5901);
    world.add_owner(0x9003, world.platform().processes.own_process_id());
  }

  static boost::json::object host_icon(std::uint64_t owner, std::uint32_t id, const char* tip) {
    auto icon = TrayWorld::icon(0, owner, id, tip);
    icon.erase("toolbar");
    icon["icon"] = {{"handle", 0x5000 + owner}, {"size", 16}, {"shape", "disc"}, {"color", "#3d6bff"}};
    return icon;
  }

  // Snapshots until `done` holds or the generous deadline passes.
  TrayDockState snapshot_until(const std::function<bool(const TrayDockState&)>& done) {
    TrayDockState state;
    eventually([&] {
      state = snapshots.snapshot(world.platform());
      return done(state);
    });
    return state;
  }

  std::vector<std::string> keys_when(std::size_t count) {
    const auto state = snapshot_until([&](const TrayDockState& s) { return s.icons.size() == count; });
    std::vector<std::string> keys;
    for (const auto& icon : state.icons) keys.push_back(icon.key + " " + icon.tip);
    return keys;
  }

  TrayWorld world;
  NotificationAreaHost host{world.platform(), {20ms, 200ms}};
  TraySnapshots snapshots{host};
};

TEST(NotificationAreaHost, LearnsTheIconsThatApplicationsSendIt) {
  Windows11 machine;
  // Icons there before the host starts arrive once it tells the programs the taskbar was made.
  machine.world.set_icons({Windows11::host_icon(0x9001, 1, "Mail"), Windows11::host_icon(0x9003, 1, "own")});
  const auto first = machine.snapshots.snapshot(machine.world.platform());
  EXPECT_TRUE(first.available);
  ASSERT_EQ(first.system.size(), 2u);
  EXPECT_EQ(first.system[0].kind, "quick");
  EXPECT_EQ(first.system[1].kind, "clock");
  EXPECT_EQ(machine.keys_when(1), (std::vector<std::string>{"h36865:1 Mail"}))
      << "the program's own icon is never listed";

  machine.world.set_icons({Windows11::host_icon(0x9001, 1, "Mail: 2 new"), Windows11::host_icon(0x9002, 4, "Sync"),
                           Windows11::host_icon(0x9003, 1, "own")});
  EXPECT_EQ(machine.keys_when(2), (std::vector<std::string>{"h36865:1 Mail: 2 new", "h36866:4 Sync"}));
  const auto pictured = machine.snapshots.snapshot(machine.world.platform());
  EXPECT_TRUE(pictured.icons[0].icon && pictured.icons[0].icon->starts_with("data:image/png;base64,"));

  machine.world.set_icons({Windows11::host_icon(0x9002, 4, "Sync")});
  EXPECT_EQ(machine.keys_when(1), (std::vector<std::string>{"h36866:4 Sync"}));

  // Each message reached Explorer's taskbar once, after it was recorded.
  const auto state = machine.world.state();
  ASSERT_TRUE(state.contains("copy_data"));
  for (const auto& copy : state.at("copy_data").as_array()) EXPECT_EQ(copy.at("handle"), 0x10010);
}

TEST(NotificationAreaHost, StaysOverTheTaskbarAndFollowsANewOne) {
  Windows11 machine;
  machine.world.set_icons({Windows11::host_icon(0x9001, 1, "Mail"), Windows11::host_icon(0x9002, 1, "Sync")});
  ASSERT_EQ(machine.keys_when(2).size(), 2u);
  auto& windows = machine.world.platform().windows;
  const auto host_window = [&] {
    for (const auto window : windows.top_level_windows()) {
      if (windows.property(window, "Tellumo.TrayHost")) return window;
    }
    return platform::WindowHandle{};
  };
  ASSERT_TRUE(host_window());
  EXPECT_EQ(windows.info(host_window())->rect, (platform::Rect{0, 1032, 1920, 1080}));
  EXPECT_EQ(windows.info(host_window())->class_name, "Shell_TrayWnd");
  // Two icons, each added and given its version, all handed on to Explorer.
  const auto copies = [&] {
    const auto state = machine.world.state();
    const auto* sent = state.if_contains("copy_data");
    return sent != nullptr ? sent->as_array().size() : 0;
  };
  ASSERT_TRUE(eventually([&] { return copies() >= 4; }));

  // A steady host changes nothing: once it has followed the taskbar moved after this snapshot (its later
  // ticks), the world differs from the snapshot by the two rectangles alone.
  const auto move_to = [](boost::json::object& state, std::uint64_t handle, const platform::Rect& rect) {
    for (auto& window : state["windows"].as_array()) {
      if (window.as_object()["handle"] == handle)
        window.as_object()["rect"] = {rect.left, rect.top, rect.right, rect.bottom};
    }
  };
  const platform::Rect moved{0, 1000, 1920, 1080};
  auto steady = machine.world.state();
  machine.world.edit([&](boost::json::object& state) { move_to(state, 0x10010, moved); });
  ASSERT_TRUE(eventually([&] { return windows.info(host_window())->rect == moved; }));
  move_to(steady, 0x10010, moved);
  move_to(steady, host_window().value, moved);
  EXPECT_EQ(boost::json::serialize(machine.world.state()), boost::json::serialize(steady))
      << "a steady host changes nothing";

  // Explorer restarts: a new taskbar on the left edge, and one program died meanwhile.
  machine.world.edit([](boost::json::object& state) {
    auto& table = state["windows"].as_array();
    for (auto& window : table) {
      auto& record = window.as_object();
      if (record["handle"] == 0x10010) {
        record["handle"] = 0x10090;
        record["rect"] = {0, 0, 60, 1080};
      }
      if (record["parent"] == 0x10010) record["parent"] = 0x10090;
    }
    for (auto it = table.begin(); it != table.end();)
      it = it->as_object()["handle"] == 0x9002 ? table.erase(it) : it + 1;
  });
  EXPECT_EQ(machine.keys_when(1), (std::vector<std::string>{"h36865:1 Mail"}));
  EXPECT_TRUE(eventually([&] { return windows.info(host_window())->rect == platform::Rect{0, 0, 60, 1080}; }));
  EXPECT_TRUE(eventually([&] { return machine.world.state().at("broadcasts").at("TaskbarCreated") == 2; }))
      << "the programs are asked again";
}

TEST(NotificationAreaHost, ClicksReachTheOwnerOrSayTheIconIsGone) {
  Windows11 machine;
  machine.world.set_icons({Windows11::host_icon(0x9001, 3, "Mail")});
  ASSERT_EQ(machine.keys_when(1).size(), 1u);
  // The program adds its icon and then sets its version.
  ASSERT_TRUE(eventually([&] { return machine.host.icons().at(0).version == 4; }));
  ASSERT_TRUE(click_host_icon(machine.world.platform(), machine.host, "h36865:3", "double"));
  const auto posted = machine.world.posted();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].at("handle"), 0x9001);
  EXPECT_EQ(posted[0].at("lparam"), 0x203 | (3 << 16));
  EXPECT_EQ(posted[1].at("lparam"), 0x202 | (3 << 16));

  // The owner quits.
  machine.world.edit([](boost::json::object& state) {
    auto& table = state["windows"].as_array();
    for (auto it = table.begin(); it != table.end();)
      it = it->as_object()["handle"] == 0x9001 ? table.erase(it) : it + 1;
  });
  const auto gone = click_host_icon(machine.world.platform(), machine.host, "h36865:3", "left");
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().message, "该托盘图标已退出");
}

// Guards against a failed class registration logged as a failed window creation.
TEST(NotificationAreaHost, LogsWhichStepOfMakingItsWindowFailed) {
  const struct {
    const char* failure;
    const char* logged;
    const char* not_logged;
  } cases[] = {
      {"notify_area.register_host_class", "trayhost: 注册窗口类失败", "trayhost: 创建窗口失败"},
      {"notify_area.run_host_window", "trayhost: 创建窗口失败", "trayhost: 注册窗口类失败"},
  };
  for (const auto& c : cases) {
    TrayWorld world;
    world.edit([&](boost::json::object& state) {
      state["failures"].as_object()[c.failure] = {{"code", 5}, {"message", "Access is denied."}};
    });
    const auto logged = testing_support::test_log_lines(c.logged);
    const auto not_logged = testing_support::test_log_lines(c.not_logged);
    {
      NotificationAreaHost host{world.platform()};
      host.start();
    }  // joins the host's thread, which ends at the failure
    EXPECT_EQ(testing_support::test_log_lines(c.logged), logged + 1) << c.failure;
    EXPECT_EQ(testing_support::test_log_lines(c.not_logged), not_logged) << c.failure;
  }
}

}  // namespace
}  // namespace orivane::dock_tray
