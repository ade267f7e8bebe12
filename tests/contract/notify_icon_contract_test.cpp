#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "contract/contract_world.hpp"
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
  // As the notification area and the menu send them: a left click, the pointer passing over, a double click, the
  // menu's second command, a command the menu does not have, a control's notification, and the first command last.
  for (const auto& [message, wparam, lparam] :
       std::vector<std::tuple<std::uint32_t, std::uint64_t, std::int64_t>>{{callback, 0, 0x0201},
                                                                           {callback, 0, 0x0202},
                                                                           {callback, 0, 0x0200},
                                                                           {callback, 0, 0x0203},
                                                                           {callback, 0, 0x0207},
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
  EXPECT_EQ(pointers,
            (std::vector<NotifyIconPointer>{{Button::left, true}, {Button::left, false}, {Button::middle, true}}));
}

}  // namespace
}  // namespace orivane::contract
