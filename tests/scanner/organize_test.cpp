#include "scanner/organize.hpp"

#include <gtest/gtest.h>

#include "desktop_fixture.hpp"
#include "scanner/fence_layout.hpp"
#include "scanner/placement.hpp"

namespace orivane::scanner {
namespace {

using testing_desktop::work_monitor;

DesktopItem item(std::string id, std::string name, std::string category) {
  DesktopItem out;
  out.id = std::move(id);
  out.name = std::move(name);
  out.category = std::move(category);
  out.learn_key = "n:" + out.name;
  return out;
}

ItemMap map_of(std::initializer_list<DesktopItem> items) {
  ItemMap map;
  for (const auto& i : items) map.emplace(i.id, i);
  return map;
}

// A desktop of `count(c)` items in each category c, named after it.
template <typename Count>
ItemMap items_in(const std::vector<std::string>& categories, Count count) {
  ItemMap items;
  for (std::size_t c = 0; c < categories.size(); ++c) {
    for (std::size_t i = 0; i < count(c); ++i) {
      const std::string id = categories[c] + std::to_string(i);
      items.emplace(id, item(id, id, categories[c]));
    }
  }
  return items;
}

const std::vector<MonitorInfo> one_monitor{work_monitor("display-0", 1920, 1040)};

const config::Fence* fence_of(const config::Config& config, std::string_view category) {
  for (const auto& fence : config.fences) {
    if (fence.category == category) return &fence;
  }
  return nullptr;
}

std::vector<std::string> categories_of(const config::Config& config) {
  std::vector<std::string> out;
  for (const auto& fence : config.fences) out.push_back(fence.category.value_or("-"));
  return out;
}

TEST(FenceForItem, InboxOnlyForNewItemsAfterTheFirstRunWithAutoOrganizeOff) {
  const DesktopItem steam = item("s", "steam", "tools");
  const std::map<std::string, std::string> learned{{"n:steam", "game"}};
  const std::map<std::string, std::string> none;
  struct Case {
    bool auto_organize;
    bool initialized;
    OrganizeRun run;
    bool knows;
    std::string expected;
  };
  const Case cases[] = {
      {false, true, OrganizeRun::new_items, true, "inbox"}, {false, true, OrganizeRun::full, true, "game"},
      {false, false, OrganizeRun::new_items, true, "game"}, {true, true, OrganizeRun::new_items, true, "game"},
      {true, true, OrganizeRun::new_items, false, "tools"}, {false, true, OrganizeRun::full, false, "tools"},
  };
  for (const auto& c : cases) {
    const OrganizeContext context{c.auto_organize, c.knows ? learned : none, c.initialized, c.run};
    EXPECT_EQ(fence_for_item(context, steam), c.expected)
        << c.auto_organize << c.initialized << static_cast<int>(c.run) << c.knows;
  }
}

TEST(CompareItems, ByCategoryRankThenLowerCasedName) {
  const std::map<std::string, std::string> none;
  const OrganizeContext context{true, none, false, OrganizeRun::new_items};
  EXPECT_TRUE(compare_items(context, item("a", "Zed", "game"), item("b", "alpha", "tools")));
  EXPECT_TRUE(compare_items(context, item("a", "alpha", "tools"), item("b", "Beta", "tools")));
  EXPECT_TRUE(compare_items(context, item("a", "ab", "tools"), item("b", "AbC", "tools")));
  EXPECT_FALSE(compare_items(context, item("a", "x", "inbox"), item("b", "y", "other")));
}

TEST(OrganizeFences, FirstRunMakesCategoryFencesInRankOrderDownTheFirstColumnBesideTheRunningStrip) {
  config::Config config;
  config.settings.auto_organize = false;
  const ItemMap items = map_of({item("1", "word.docx", "document"), item("2", "Steam", "game"),
                                item("3", "Calc", "tools"), item("4", "b.txt", "document")});
  organize_fences(config, items, one_monitor, OrganizeRun::new_items);

  EXPECT_TRUE(config.initialized);
  ASSERT_EQ(categories_of(config), (std::vector<std::string>{"game", "tools", "document"}));
  const auto& game = config.fences[0];
  EXPECT_EQ(game.title, "游戏");
  EXPECT_EQ(game.monitor, "display-0");
  EXPECT_TRUE(game.id.starts_with("fence-"));
  // Right of the running-apps strip (12 to 70) and its 16-pixel margin, 16 below the work area's top.
  EXPECT_EQ((std::array{game.x, game.y, game.w, game.h}), (std::array{86.0, 16.0, 300.0, 152.0}));
  // Whole, and at home where it was made.
  EXPECT_EQ(game.program_layout, (config::ProgramLayout{false, false, config::FenceCorner{86, 16}}));
  EXPECT_EQ(config.fences[1].y, 184);  // right under the first fence, both margins apart
  EXPECT_EQ(config.fences[2].items, (std::vector<std::string>{"4", "1"}));

  // Later, with automatic organisation off, a new item waits in the inbox fence.
  ItemMap more = items;
  more.emplace("5", item("5", "Foo", "game"));
  organize_fences(config, more, one_monitor, OrganizeRun::new_items);
  const auto* inbox = fence_of(config, "inbox");
  ASSERT_NE(inbox, nullptr);
  EXPECT_EQ(inbox->title, "新文件");
  EXPECT_EQ(inbox->items, std::vector<std::string>{"5"});
  EXPECT_EQ(fence_of(config, "game")->items, std::vector<std::string>{"2"});
}

// Organised fences used to run under the dock on a small screen: the lowest of the first column reached into it;
// later they cascaded over one another's items there.
TEST(OrganizeFences, KeepsEveryFenceAboveTheDockOnItsMonitorOnly) {
  // Fourteen categories of a few items each, as a full desktop has, on a 1024 by 728 work area.
  const std::vector<std::string> categories{"system", "game",          "design",  "dev",    "office",
                                            "social", "entertainment", "tools",   "folder", "document",
                                            "image",  "media",         "archive", "other"};
  const ItemMap items = items_in(categories, [](std::size_t c) { return 4 + c % 5 * 3; });
  const std::vector<MonitorInfo> monitors{work_monitor("display-0", 1024, 728),
                                          work_monitor("display-1", 1920, 1040, false)};
  // The default dock keeps 118 pixels at the bottom of the primary monitor: fences end 16 above 610.
  // Regression: short of room, open fences were cut to the least height, which at larger icons shows no item's
  // name and makes a fence of one item scroll; an open fence keeps at least its first row whole.
  const auto lowest_bottom = [&](std::optional<std::string> dock_monitor, std::uint32_t icon_size = 48) {
    config::Config config;
    config.settings.dock_monitor = std::move(dock_monitor);
    config.settings.icon_size = icon_size;
    organize_fences(config, items, monitors, OrganizeRun::full);
    EXPECT_EQ(config.fences.size(), categories.size());
    double lowest = 0;
    // As drawn: a fence placed rolled up shows its title bar only. None is drawn over another.
    const auto bottom = [](const config::Fence& f) { return f.y + (f.collapsed ? fence_layout.title_bar : f.h); };
    for (std::size_t i = 0; i < config.fences.size(); ++i) {
      const config::Fence& fence = config.fences[i];
      lowest = std::max(lowest, bottom(fence));
      if (!fence.collapsed)
        EXPECT_GE(fence.h, least_open_height(fence.items.size(), icon_size)) << fence.title << " at " << icon_size;
      for (std::size_t j = 0; j < i; ++j) {
        const config::Fence& under = config.fences[j];
        EXPECT_FALSE(fence.x < under.x + under.w && under.x < fence.x + fence.w && fence.y < bottom(under) &&
                     under.y < bottom(fence))
            << fence.title << " over " << under.title;
      }
    }
    return lowest;
  };
  EXPECT_LE(lowest_bottom(std::nullopt), 594);
  EXPECT_LE(lowest_bottom(std::nullopt, 72), 594);
  EXPECT_GT(lowest_bottom("display-1"), 610);  // the dock on the other monitor leaves this one's bottom free
}

// About 120 items in 14 categories first organised on 1024 by 728 rolled up 11 of the 14 fences; organised again on
// 1920 by 1032, 11 stayed rolled up, although a first start there rolls up none.
TEST(OrganizeFences, AFullRunOnALargerScreenLaysOutAsAFirstStartThere) {
  const std::vector<std::string> categories{"system", "game",    "design", "dev",          "office",
                                            "social", "tools",   "folder", "document",     "image",
                                            "media",  "archive", "other",  "entertainment"};
  const ItemMap items = items_in(categories, [](std::size_t c) { return 3 + c * 7 % 13; });
  const auto laid_out = [&](config::Config& config, double width, double height, OrganizeRun run) {
    organize_fences(config, items, {work_monitor("display-0", width, height)}, run);
    std::vector<std::array<double, 4>> boxes;
    for (const config::Fence& fence : config.fences)
      boxes.push_back({fence.x, fence.y, fence.h, fence.collapsed ? 1.0 : 0.0});
    return boxes;
  };
  config::Config first_start_large;
  const auto large = laid_out(first_start_large, 1920, 1032, OrganizeRun::new_items);
  config::Config small_then_large;
  laid_out(small_then_large, 1024, 728, OrganizeRun::new_items);
  EXPECT_GT(std::count_if(small_then_large.fences.begin(), small_then_large.fences.end(),
                          [](const config::Fence& fence) { return fence.collapsed; }),
            0);
  EXPECT_EQ(laid_out(small_then_large, 1920, 1032, OrganizeRun::full), large);
}

// Regression: a start with no item new returned before laying out, so the desktop first started on a small screen kept
// every fence it had rolled up for room when started again on a larger one. What was rolled up for room now opens,
// as it does when the screen grows while the program runs.
TEST(OrganizeFences, AStartWithNothingNewGivesTheRoomBack) {
  const std::vector<std::string> categories{"system", "game",    "design", "dev",          "office",
                                            "social", "tools",   "folder", "document",     "image",
                                            "media",  "archive", "other",  "entertainment"};
  const ItemMap items = items_in(categories, [](std::size_t c) { return 3 + c * 7 % 13; });
  const auto rolled = [](const config::Config& config) {
    return std::count_if(config.fences.begin(), config.fences.end(),
                         [](const config::Fence& fence) { return fence.collapsed; });
  };
  config::Config config;
  organize_fences(config, items, {work_monitor("display-0", 1024, 728)}, OrganizeRun::new_items);
  ASSERT_GT(rolled(config), 0);
  EXPECT_EQ(organize_fences(config, items, {work_monitor("display-0", 1920, 1032)}, OrganizeRun::new_items).fences,
            FencesChange::changed);
  EXPECT_EQ(rolled(config), 0);
}

TEST(OrganizeFences, NewItemsFollowLearnedCategoriesAndVanishedIdsLeave) {
  config::Config config;
  config.learned["n:Calc"] = "game";
  config.fences.push_back(config::default_fence());
  config.fences[0].id = "mine";
  config.fences[0].items = {"gone", "1", "1", "gone"};
  const ItemMap items = map_of({item("1", "Doc", "document"), item("2", "Calc", "tools")});
  const config::Fence before = config.fences[0];

  organize_fences(config, items, one_monitor, OrganizeRun::new_items);
  EXPECT_EQ(config.fences[0].items, (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(config.fences[0].x, before.x);  // existing fences are not moved
  ASSERT_NE(fence_of(config, "game"), nullptr);
  EXPECT_EQ(fence_of(config, "game")->items, std::vector<std::string>{"2"});
  EXPECT_EQ(fence_of(config, "tools"), nullptr);
}

TEST(OrganizeFences, FullRunRefillsKeepsUserFencesAndDropsEmptyCategoryFences) {
  config::Config config;
  config.settings.auto_organize = false;
  config.initialized = true;
  const ItemMap items = map_of({item("1", "Doc", "document"), item("2", "Steam", "game"), item("3", "x", "tools")});
  auto make = [](std::string id, std::optional<std::string> category, std::vector<std::string> ids) {
    config::Fence fence = config::default_fence();
    fence.id = std::move(id);
    fence.category = std::move(category);
    fence.items = std::move(ids);
    fence.x = 900;
    fence.hidden = true;
    return fence;
  };
  config.fences = {make("inbox", "inbox", {"3"}), make("user", std::nullopt, {"1", "2"}), make("media", "media", {}),
                   make("docs", "document", {}), make("games", "game", {})};
  config.fences[1].style.icon_size = 80;  // drawn at its own icon size, so sized by it

  organize_fences(config, items, one_monitor, OrganizeRun::full);
  // Fences without a category sort with rank 50, after every category but before new fences.
  ASSERT_EQ(categories_of(config), (std::vector<std::string>{"game", "document", "-", "tools"}));
  EXPECT_EQ(config.fences[0].id, "games");
  EXPECT_EQ(config.fences[1].items, std::vector<std::string>{"1"});
  const config::Fence& user = config.fences[2];
  EXPECT_EQ(user.id, "user");
  EXPECT_TRUE(user.items.empty());
  EXPECT_TRUE(user.hidden);  // kept as the user left it, where it was, the program's from now on
  EXPECT_EQ((std::array{user.x, user.y, user.w, user.h}), (std::array{900.0, 80.0, 320.0, 220.0}));
  EXPECT_TRUE(user.program_layout);
  EXPECT_EQ(config.fences[3].items, std::vector<std::string>{"3"});  // a full run sends nothing to the inbox
}

// Fences that already hold every item once leave a run for new items nothing to do; ones that hold as many ids
// as there are items, but not those items, still get organised.
TEST(OrganizeFences, NewItemsRunChangesNothingOnlyWhenEveryItemIsHeldOnce) {
  const ItemMap items = map_of({item("1", "Doc", "document"), item("2", "Steam", "game")});
  const struct {
    std::vector<std::vector<std::string>> held;
    FencesChange change;
    std::vector<std::vector<std::string>> after;
  } cases[] = {
      {{{"2", "1"}}, FencesChange::none, {{"2", "1"}}},
      {{{"1"}, {"2"}}, FencesChange::none, {{"1"}, {"2"}}},
      {{{"1", "1"}}, FencesChange::changed, {{"1", "1"}, {"2"}}},
      {{{"1"}, {"1"}}, FencesChange::changed, {{"1"}, {"1"}, {"2"}}},
      {{{"1", "gone"}}, FencesChange::changed, {{"1"}, {"2"}}},
  };
  for (const auto& c : cases) {
    config::Config config;
    config.initialized = true;
    for (const auto& ids : c.held) {
      config.fences.push_back(config::default_fence());
      config.fences.back().items = ids;
    }
    EXPECT_EQ(organize_fences(config, items, one_monitor, OrganizeRun::new_items).fences, c.change) << c.held.size();
    std::vector<std::vector<std::string>> after;
    for (const auto& fence : config.fences) after.push_back(fence.items);
    EXPECT_EQ(after, c.after) << c.held.size();
  }
}

TEST(OrganizeFences, WithoutMonitorsNothingChanges) {
  config::Config config;
  organize_fences(config, map_of({item("1", "a", "game")}), {}, OrganizeRun::full);
  EXPECT_TRUE(config.fences.empty());
  EXPECT_FALSE(config.initialized);
}

}  // namespace
}  // namespace orivane::scanner
