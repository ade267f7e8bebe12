#include <gtest/gtest.h>

#include <algorithm>

#include "contract/contract_world.hpp"
#include "core/text.hpp"

namespace orivane::contract {
namespace {

using platform::ShellMenuBuild;

// The verbs of a built menu's top level, lower-cased, by id.
std::vector<std::pair<std::uint32_t, std::string>> top_verbs(platform::ContextMenus& menus, platform::ShellMenu& menu) {
  std::vector<std::pair<std::uint32_t, std::string>> out;
  for (int position = 0; position < menus.count(menu.menu()); ++position) {
    auto entry = menus.entry(menu.menu(), position);
    if (!entry || entry->separator || entry->submenu) continue;
    auto verb = menu.verb(entry->id);
    out.emplace_back(entry->id, verb ? core::to_lower(*verb) : "");
  }
  return out;
}

TEST(ContextMenusContract, AFileHasAMenuWithVerbsAndAHarmlessCommandRuns) {
  ContractWorld world;
  auto& files = world.platform().files;
  auto& menus = world.platform().context_menus;
  const auto path = world.in_scratch("menu-contract.txt");
  ASSERT_TRUE(files.write_file(path, "text"));
  auto built = menus.build(path, false);
  ASSERT_EQ(built.failure, ShellMenuBuild::Failure::none) << built.error.message;
  const auto verbs = top_verbs(menus, *built.menu);
  for (const auto& [id, verb] : verbs) {
    EXPECT_GE(id, platform::first_shell_command);
    EXPECT_LE(id, platform::last_shell_command);
  }
  const auto copy = std::find_if(verbs.begin(), verbs.end(), [](const auto& v) { return v.second == "copy"; });
  ASSERT_NE(copy, verbs.end()) << "the file's menu has no copy command";
  const auto ran = built.menu->invoke(copy->first, {10, 10}, false);
  EXPECT_TRUE(ran) << ran.error().message;
  menus.flush_clipboard();
  EXPECT_TRUE(files.exists(path));
}

TEST(ContextMenusContract, AnUnknownPathFailsAtParsing) {
  ContractWorld world;
  auto built = world.platform().context_menus.build(world.in_scratch("no such folder\\gone.txt"), false);
  EXPECT_EQ(built.failure, ShellMenuBuild::Failure::path);
  EXPECT_FALSE(built.menu);
  EXPECT_FALSE(built.error.message.empty());
}

TEST(ContextMenusContract, OwnEntriesAreInsertedReadAndRemovedByPosition) {
  ContractWorld world;
  auto& menus = world.platform().context_menus;
  auto outer = menus.create_popup();
  auto inner = menus.create_popup();
  ASSERT_TRUE(outer && inner);
  ASSERT_TRUE(menus.append(*inner, {"Deep", 0x7001, false, false, {}}));
  ASSERT_TRUE(menus.append(*outer, {"Last", 0x7002, true, false, {}}));
  ASSERT_TRUE(menus.insert(*outer, 0, {"Sub", 0, false, false, *inner}));
  ASSERT_TRUE(menus.insert(*outer, 1, {"", 0, false, true, {}}));
  ASSERT_EQ(menus.count(*outer), 3);
  const auto sub = menus.entry(*outer, 0);
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->text, "Sub");
  EXPECT_EQ(sub->submenu, *inner);
  EXPECT_TRUE(menus.entry(*outer, 1)->separator);
  const auto last = menus.entry(*outer, 2);
  EXPECT_EQ(last->text, "Last");
  EXPECT_EQ(last->id, 0x7002u);
  EXPECT_EQ(last->state & platform::menu_state::disabled, platform::menu_state::disabled);
  // Taken out, the submenu lives on and still holds its entry.
  ASSERT_TRUE(menus.remove(*outer, 0));
  EXPECT_EQ(menus.count(*outer), 2);
  EXPECT_EQ(menus.count(*inner), 1);
  menus.destroy(*inner);
  menus.destroy(*outer);
}

TEST(ContextMenusContract, TrackingShowsTheMenuToAUser) {
  CONTRACT_REQUIRE(Capability::menu_tracking);
  ContractWorld world;
  auto& menus = world.platform().context_menus;
  const auto path = world.in_scratch("tracked.txt");
  ASSERT_TRUE(world.platform().files.write_file(path, "text"));
  auto built = menus.build(path, false);
  ASSERT_EQ(built.failure, ShellMenuBuild::Failure::none) << built.error.message;
  // Nobody picks anything in a test run: the menu comes back dismissed.
  EXPECT_EQ(built.menu->track({5, 5}), 0u);
}

}  // namespace
}  // namespace orivane::contract
