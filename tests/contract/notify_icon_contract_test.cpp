#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "contract/contract_world.hpp"
#include "core/stop.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

using platform::NotifyIconPointer;
using Button = NotifyIconPointer::Button;

TEST(NotifyIconContract, TheIconShowsItsMenuTakesANewTooltipAndGoesWithItsValue) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& system = world.platform();
  auto icon = system.notify_icons.show({"Orivane contract", {{1, "打开应用集合"}, {0, ""}, {7, "退出 Orivane"}}}, {});
  ASSERT_TRUE(icon) << icon.error().message;
  const auto menu = (*icon)->menu();
  ASSERT_EQ(system.context_menus.count(menu), 3);
  struct Expected {
    bool separator;
    std::uint32_t id;
    std::string text;
  };
  const std::vector<Expected> expected{{false, 1, "打开应用集合"}, {true, 0, ""}, {false, 7, "退出 Orivane"}};
  for (int position = 0; position < 3; ++position) {
    const auto entry = system.context_menus.entry(menu, position);
    ASSERT_TRUE(entry) << entry.error().message;
    EXPECT_EQ(entry->separator, expected[position].separator) << position;
    if (!expected[position].separator) {
      EXPECT_EQ(entry->id, expected[position].id) << position;
      EXPECT_EQ(entry->text, expected[position].text) << position;
    }
  }
  const auto window = (*icon)->window();
  EXPECT_FALSE(system.windows.is_visible(window)) << "the window that hears the icon is never shown";
  // Changing an icon succeeds only while it is in the notification area.
  EXPECT_TRUE((*icon)->set_tooltip("Orivane contract, changed"));
  icon->reset();
  EXPECT_FALSE(system.windows.info(window)) << "the window goes with the icon";
}

TEST(NotifyIconContract, ClicksAndChosenCommandsReachTheHandlersAndNothingElseDoes) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& system = world.platform();
  std::mutex lock;
  std::vector<std::uint32_t> commands;
  std::vector<NotifyIconPointer> pointers;
  auto icon = system.notify_icons.show({"Orivane contract", {{1, "first"}, {0, ""}, {2, "second"}}},
                                       {.on_command =
                                            [&](std::uint32_t command) {
                                              std::lock_guard guard(lock);
                                              commands.push_back(command);
                                            },
                                        .on_pointer =
                                            [&](NotifyIconPointer pointer) {
                                              std::lock_guard guard(lock);
                                              pointers.push_back(pointer);
                                            }});
  ASSERT_TRUE(icon) << icon.error().message;
  const auto window = (*icon)->window();
  auto& area = system.notify_area;
  const auto callback = platform::notify_icon_callback_message;
  const auto command = platform::menu_command_message;
  // As the notification area (fourth version: the icon's id in the high word) and the menu send them: a left
  // click (press, release, selection), the pointer passing over, a double click, a middle press, Enter on the
  // icon, the menu's second command, a command the menu does not have, a control's notification, and the first
  // command last.
  const std::int64_t id = std::int64_t{1} << 16;
  for (const auto& [message, wparam, lparam] :
       std::vector<std::tuple<std::uint32_t, std::uint64_t, std::int64_t>>{{callback, 0, id | 0x0201},
                                                                           {callback, 0, id | 0x0202},
                                                                           {callback, 0, id | 0x0400},
                                                                           {callback, 0, id | 0x0200},
                                                                           {callback, 0, id | 0x0203},
                                                                           {callback, 0, id | 0x0207},
                                                                           {callback, 0, id | 0x0401},
                                                                           {command, 2, 0},
                                                                           {command, 9, 0},
                                                                           {command, (1u << 16) | 1u, 0},
                                                                           {command, 1, 0}}) {
    ASSERT_TRUE(area.post_message(window, message, wparam, lparam));
  }
  testing_support::eventually([&] {
    std::lock_guard guard(lock);
    return commands.size() >= 2;
  });
  std::lock_guard guard(lock);
  EXPECT_EQ(commands, (std::vector<std::uint32_t>{2, 1}));
  // One left release per click, whether chosen by the pointer or the keyboard.
  EXPECT_EQ(pointers, (std::vector<NotifyIconPointer>{
                          {Button::left, true}, {Button::left, false}, {Button::middle, true}, {Button::left, false}}));
}

// The flags of each add and change of the icon a taskbar received: the copy holds the icon's window (32 bits), its
// id and its flags one after another, in Windows' layout and in Wine's alike.
std::vector<std::uint32_t> icon_flags(const std::vector<platform::HostMessage>& copies, std::uint32_t kind,
                                      platform::WindowHandle window) {
  constexpr std::uint32_t icon_id = 1;
  std::vector<std::uint32_t> flags;
  for (const auto& copy : copies) {
    if (copy.copy_kind != kind) continue;
    const auto& bytes = copy.copy_bytes;
    const auto word = [&bytes](std::size_t at) {
      return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    for (std::size_t at = 0; at + 12 <= bytes.size(); at += 4) {
      if (word(at) == static_cast<std::uint32_t>(window.value) && word(at + 4) == icon_id) {
        flags.push_back(word(at + 8));
        break;
      }
    }
  }
  return flags;
}

// With the fourth version the shell shows the standard tooltip only when asked to, in every add and every change:
// one that leaves it out turns it off again. What the taskbar receives is read here by a taskbar of the test's own,
// above the system's. It comes before the next test, which leaves the taskbar's class registered for a plain window
// of this process, so that a host of the class could no longer be made.
TEST(NotifyIconContract, EveryAddAndChangeOfTheIconAsksForTheStandardTooltip) {
  CONTRACT_REQUIRE(Capability::own_windows);
  CONTRACT_REQUIRE(Capability::taskbar_window);
  constexpr std::uint32_t add = 0;              // NIM_ADD
  constexpr std::uint32_t modify = 1;           // NIM_MODIFY
  constexpr std::uint32_t standard_tip = 0x80;  // NIF_SHOWTIP
  ContractWorld world;
  auto& system = world.platform();
  std::mutex lock;
  std::vector<platform::HostMessage> copies;
  std::atomic<bool> taskbar_made{false};
  std::atomic<bool> taskbar_ended{false};
  platform::HostWindowRun taskbar_run;
  core::StopSource stop;
  std::thread taskbar([&] {
    taskbar_run = system.notify_area.run_host_window(
        {"Shell_TrayWnd", "Orivane.ContractTaskbar", {}}, [&](platform::WindowHandle) { taskbar_made = true; },
        [&](const platform::HostMessage& message) -> std::optional<std::int64_t> {
          if (message.kind != platform::HostMessage::Kind::copy_data) return std::nullopt;
          std::lock_guard guard(lock);
          copies.push_back(message);
          return 1;
        },
        stop.get_token());
    taskbar_ended = true;
  });
  (void)testing_support::eventually([&] { return taskbar_made || taskbar_ended; });
  platform::WindowHandle window;
  if (taskbar_made) {
    auto icon = system.notify_icons.show({"Orivane contract", {{1, "first"}}}, {});
    EXPECT_TRUE(icon) << icon.error().message;
    if (icon) {
      EXPECT_TRUE((*icon)->set_tooltip("Orivane contract, changed"));
      window = (*icon)->window();
    }
  }
  stop.request_stop();
  taskbar.join();
  ASSERT_TRUE(taskbar_made) << taskbar_run.error.message;

  std::lock_guard guard(lock);
  const auto added = icon_flags(copies, add, window);
  const auto changed = icon_flags(copies, modify, window);
  ASSERT_EQ(added.size(), 1u);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_NE(added[0] & standard_tip, 0u) << std::hex << added[0];
  EXPECT_NE(changed[0] & standard_tip, 0u) << std::hex << changed[0];
}

TEST(NotifyIconContract, AnIconTheTaskbarRefusesStillShowsAndIsAddedOnceTheTaskbarTakesIt) {
  CONTRACT_REQUIRE(Capability::own_windows);
  CONTRACT_REQUIRE(Capability::taskbar_window);
  ContractWorld world;
  auto& system = world.platform();
  // A taskbar that is there but takes no icon yet, as at logon: a window of its class above the real one that
  // answers every WM_COPYDATA with "no".
  auto unready = system.windows.create_window({.class_name = "Shell_TrayWnd", .title = "not ready"});
  ASSERT_TRUE(unready) << unready.error().message;
  ASSERT_TRUE(system.windows.set_z_order(*unready, platform::ZPlace::topmost));
  auto icon = system.notify_icons.show({"Orivane contract", {{1, "first"}}}, {});
  ASSERT_TRUE(icon) << "a refused icon never fails the start: " << icon.error().message;
  EXPECT_TRUE(system.windows.info((*icon)->window())) << "the window that hears the icon stays";
  EXPECT_FALSE((*icon)->set_tooltip("Orivane contract, not in the area yet"));
  ASSERT_TRUE(system.windows.destroy_window(*unready));
  EXPECT_TRUE(testing_support::eventually([&] { return (*icon)->set_tooltip("Orivane contract, added later").ok(); }))
      << "the icon is added once the taskbar takes it";
}

}  // namespace
}  // namespace orivane::contract
