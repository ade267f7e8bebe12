#include "icons/icon_cache.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "icons/icon_results.hpp"
#include "icons/icon_worker.hpp"
#include "support/sim_world.hpp"
#include "win/icon_cache_name.hpp"

namespace orivane::icons {
namespace {

using testing::SimWorld;

constexpr const char* icons_dir = "C:\\data\\icons";

struct IconWorld {
  SimWorld world;
  IconWorld() { EXPECT_TRUE(world.platform().files.create_folder(icons_dir).ok()); }

  // Runs one batch through the worker and returns the groups it emitted.
  std::vector<IconResults> run(scanner::IconBatch batch) {
    auto [sender, receiver] = core::unbounded_channel<scanner::IconBatch>();
    EXPECT_TRUE(sender.send(std::move(batch)));
    sender.close();
    std::vector<IconResults> groups;
    icon_worker(world.platform(), icons_dir, receiver, [&](IconResults group) { groups.push_back(std::move(group)); });
    return groups;
  }
};

TEST(IconCache, NamesFollowKeyAndModificationTime) {
  IconWorld icons;
  icons.world.put("C:\\Tools\\a.exe", "");
  const auto drawn =
      cache_icon(icons.world.platform().files, icons.world.platform().shell, icons_dir, "abc", "C:\\Tools\\a.exe", 0);
  EXPECT_EQ(drawn, "C:\\data\\icons\\83d1110fc4fb44e2.png");
  EXPECT_NE(
      cache_icon(icons.world.platform().files, icons.world.platform().shell, icons_dir, "abc", "C:\\Tools\\a.exe", 1),
      drawn);
  const auto png = *icons.world.platform().files.read_file(*drawn);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_FALSE(icons.world.platform().files.exists(*drawn + ".tmp"));
  // A hit costs one existence test: the source is not looked at again.
  std::filesystem::remove(icons.world.host("C:\\Tools\\a.exe"));
  EXPECT_EQ(
      cache_icon(icons.world.platform().files, icons.world.platform().shell, icons_dir, "abc", "C:\\Tools\\a.exe", 0),
      drawn);
}

// Every icon write failed when nothing had made the data folder's "icons" folder, so no icon was ever shown.
TEST(IconCache, MakesTheFolderWhenItIsMissingOrWasDeleted) {
  SimWorld world;
  auto& files = world.platform().files;
  world.put("C:\\Tools\\a.exe", "");
  auto [sender, receiver] = core::unbounded_channel<scanner::IconBatch>();
  sender.close();
  icon_worker(world.platform(), icons_dir, receiver, [](IconResults) {});
  EXPECT_TRUE(files.exists(icons_dir)) << "the icon thread makes the folder before any batch";

  ASSERT_TRUE(files.remove_folder(icons_dir).ok());
  const auto drawn = cache_icon(files, world.platform().shell, icons_dir, "abc", "C:\\Tools\\a.exe", 0);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_TRUE(files.exists(*drawn));
}

TEST(IconWorker, EmitsInGroupsOfTwentyFourAndSkipsFailures) {
  IconWorld icons;
  scanner::IconBatch batch;
  for (int i = 0; i < 50; ++i) {
    const std::string path = "C:\\Users\\user\\Desktop\\f" + std::to_string(i) + ".txt";
    icons.world.put(path, "");
    batch.push_back({core::winpath::path_id(path), path, 7});
  }
  batch.insert(batch.begin() + 10, {"c:\\missing", "C:\\missing", 0});
  const auto groups = icons.run(batch);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].size(), 24u);
  EXPECT_EQ(groups[1].size(), 24u);
  EXPECT_EQ(groups[2].size(), 2u);
  EXPECT_EQ(groups[0][10].key, batch[11].key) << "requests keep their order; the failed one is left out";
  EXPECT_TRUE(icons.run({{"c:\\missing", "C:\\missing", 0}, {"c:\\gone", "C:\\gone", 0}}).empty());
}

TEST(IconResults, PinsItemsAndSearchHits) {
  config::Config config;
  config.pins = {{.id = "pin-1", .name = "App", .target = "C:\\Tools\\App.exe"}};
  scanner::ItemMap items;
  items["c:\\desk\\a.txt"] = scanner::DesktopItem{.id = "c:\\desk\\a.txt"};
  const auto update = apply_icon_results(config, items,
                                         {{"pin-1|c:\\tools\\app.exe", "P1"},
                                          {"pin-1|c:\\tools\\old.exe", "P2"},
                                          {"search|c:\\games", "S"},
                                          {"c:\\desk\\a.txt", "I"},
                                          {"c:\\desk\\gone.txt", "G"}});
  EXPECT_EQ(update.event, (boost::json::object{{"pin-1", "P1"}, {"search|c:\\games", "S"}, {"c:\\desk\\a.txt", "I"}}));
  EXPECT_TRUE(update.pins_changed);
  EXPECT_EQ(config.pins[0].icon, "P1");
  EXPECT_EQ(items["c:\\desk\\a.txt"].icon, "I");
  EXPECT_FALSE(apply_icon_results(config, items, {{"c:\\desk\\gone.txt", "G"}}).pins_changed);
}

}  // namespace
}  // namespace orivane::icons
