/*
 * Exercises the drawing of icons into a cache folder and the merging of the results into pins and
 * desktop items, on a simulated platform. Batches of requests pass through a channel to the
 * worker, which draws each icon into a file named after its key and modification time and hands
 * the results back in groups. The worker runs on the test's own thread, so once it returns the
 * groups and the folder can be compared directly.
 */
#include "icons/icon_cache.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

#include "icons/icon_results.hpp"
#include "icons/icon_worker.hpp"
#include "support/sim_world.hpp"
#include "windows_rules/icon_cache_name.hpp"

namespace orivane::icons {
namespace {

using testing::SimWorld;

constexpr const char* icons_dir = "C:\\data\\icons";

struct IconWorld {
  SimWorld world;
  IconWorld() { EXPECT_TRUE(world.platform().files.create_folder(icons_dir).ok()); }

  // Runs batches queued together through the worker and returns the groups it emitted; `after_group` may
  // ask the worker to stop through the source it is given.
  std::vector<IconResults> run(std::vector<scanner::IconBatch> batches,
                               const std::function<void(core::StopSource&)>& after_group = {}) {
    // Everything is queued and the sender closed before the worker starts, so no batch can arrive
    // late and the tests about replaced or dropped requests do not depend on timing.
    auto [sender, receiver] = core::unbounded_channel<scanner::IconBatch>();
    for (auto& batch : batches) EXPECT_TRUE(sender.send(std::move(batch)));
    sender.close();
    std::vector<IconResults> groups;
    core::StopSource stop;
    icon_worker(
        world.platform(), icons_dir, receiver,
        [&](IconResults group) {
          // The group is stored before the callback runs, so a callback that requests a stop still
          // leaves its own group in the result.
          groups.push_back(std::move(group));
          if (after_group) after_group(stop);
        },
        stop.get_token());
    return groups;
  }
  std::vector<IconResults> run(scanner::IconBatch batch) {
    return run(std::vector<scanner::IconBatch>{std::move(batch)});
  }

  // A batch of `count` desktop files made for it, modified at `mtime`.
  scanner::IconBatch files(int first, int count, std::uint64_t mtime = 7) {
    scanner::IconBatch batch;
    // Numbering from `first` lets two batches overlap on purpose: files(0, 5) and files(3, 3)
    // share f3 and f4.
    for (int i = first; i < first + count; ++i) {
      const std::string path = "C:\\Users\\user\\Desktop\\f" + std::to_string(i) + ".txt";
      world.put(path, "");
      batch.push_back({core::winpath::path_id(path), path, mtime});
    }
    return batch;
  }
};

TEST(IconCache, NamesFollowKeyAndModificationTime) {
  IconWorld icons;
  icons.world.put("C:\\Tools\\a.exe", "");
  const auto drawn =
      cache_icon(icons.world.platform().files, icons.world.platform().shell, icons_dir, "abc", "C:\\Tools\\a.exe", 0);
  // The full name is spelled out because it must stay the same between runs: if the same key and
  // time gave another name, icons already in the folder would no longer be found.
  EXPECT_EQ(drawn, "C:\\data\\icons\\83d1110fc4fb44e2.png");
  EXPECT_NE(
      cache_icon(icons.world.platform().files, icons.world.platform().shell, icons_dir, "abc", "C:\\Tools\\a.exe", 1),
      drawn);
  const auto png = *icons.world.platform().files.read_file(*drawn);
  // A PNG begins with one non-text byte before the letters, so the comparison starts at index 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The finished icon must not leave a file with the temporary suffix beside it.
  EXPECT_FALSE(icons.world.platform().files.exists(*drawn + ".tmp"));
  // A hit costs one existence test: the source is not looked at again.
  std::filesystem::remove(icons.world.host("C:\\Tools\\a.exe"));
  EXPECT_EQ(
      cache_icon(icons.world.platform().files, icons.world.platform().shell, icons_dir, "abc", "C:\\Tools\\a.exe", 0),
      drawn);
}

// Every icon write failed when nothing had made the data folder's "icons" folder, so no icon was ever shown.
TEST(IconCache, MakesTheFolderWhenItIsMissingOrWasDeleted) {
  // A bare SimWorld is used because IconWorld creates the folder in its constructor, which would
  // hide the case.
  SimWorld world;
  auto& files = world.platform().files;
  world.put("C:\\Tools\\a.exe", "");
  auto [sender, receiver] = core::unbounded_channel<scanner::IconBatch>();
  // Closing the channel while it is empty lets the worker do its start-up work and return without
  // drawing.
  sender.close();
  icon_worker(world.platform(), icons_dir, receiver, [](IconResults) {});
  EXPECT_TRUE(files.exists(icons_dir)) << "the icon thread makes the folder before any batch";

  // The worker has already returned, so here cache_icon itself has to bring the folder back.
  ASSERT_TRUE(files.remove_folder(icons_dir).ok());
  const auto drawn = cache_icon(files, world.platform().shell, icons_dir, "abc", "C:\\Tools\\a.exe", 0);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_TRUE(files.exists(*drawn));
}

TEST(IconWorker, EmitsInGroupsOfTwentyFourAndSkipsFailures) {
  IconWorld icons;
  scanner::IconBatch batch = icons.files(0, 50);
  // The failing request makes 51 in total, of which 50 give icons: 24, 24 and 2. Groups are
  // counted in finished icons, not requests; otherwise the first one would hold 23.
  batch.insert(batch.begin() + 10, {"c:\\missing", "C:\\missing", 0});
  const auto groups = icons.run(batch);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].size(), 24u);
  EXPECT_EQ(groups[1].size(), 24u);
  EXPECT_EQ(groups[2].size(), 2u);
  EXPECT_EQ(groups[0][10].key, batch[11].key) << "requests keep their order; the failed one is left out";
  // When every request fails, no group is emitted at all, not even an empty one.
  EXPECT_TRUE(icons.run({{"c:\\missing", "C:\\missing", 0}, {"c:\\gone", "C:\\gone", 0}}).empty());
}

// Regression: every refresh queued every missing icon again, so a burst of refreshes drew each icon many
// times over, and the thread worked through all of it before the program could end.
TEST(IconWorker, ANewerRequestReplacesAQueuedOne) {
  IconWorld icons;
  scanner::IconBatch older = icons.files(0, 5, 1);
  scanner::IconBatch newer = icons.files(3, 3, 2);
  // Older holds f0 to f4 at time 1 and newer holds f3 to f5 at time 2. The shared f3 and f4 are
  // drawn once, at time 2, so six icons come out instead of eight.
  const auto groups = icons.run({older, newer});
  ASSERT_EQ(groups.size(), 1u);
  std::vector<std::string> drawn;
  for (const auto& result : groups[0]) drawn.push_back(result.path);
  // The time is part of the cache name, so comparing paths shows which of two requests for the
  // same file was drawn.
  const auto cached = [](const scanner::IconRequest& request) {
    return windows_rules::icon_cache_name(icons_dir, request.key, request.mtime);
  };
  EXPECT_EQ(drawn, (std::vector<std::string>{cached(older[0]), cached(older[1]), cached(older[2]), cached(newer[0]),
                                             cached(newer[1]), cached(newer[2])}));
}

TEST(IconWorker, AStopEndsItAtTheNextIconAndDropsWhatIsQueued) {
  IconWorld icons;
  // When the first 24 icons go out, 26 requests of the first batch and all 50 of the second are
  // still waiting. Counting the files as well as the groups catches a worker that stops emitting
  // but goes on drawing.
  const auto groups = icons.run({icons.files(0, 50), icons.files(50, 50)}, [](core::StopSource& stop) {
    stop.request_stop();  // shutdown begins while the first group goes out
  });
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].size(), icon_result_group);
  EXPECT_EQ(icons.world.platform().files.list(icons_dir)->size(), icon_result_group) << "no icon drawn after";
}

TEST(IconResults, PinsItemsAndSearchHits) {
  config::Config config;
  config.pins = {{.id = "pin-1", .name = "App", .target = "C:\\Tools\\App.exe"}};
  scanner::ItemMap items;
  items["c:\\desk\\a.txt"] = scanner::DesktopItem{.id = "c:\\desk\\a.txt"};
  // A pin's result key joins its id with the lower-case target. P1 matches the present target and
  // is taken; P2 names a target the pin does not have and is ignored, even though it comes later.
  // The event lists the pin under its id alone, a search hit passes through under its full key,
  // and a path with no item is dropped.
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
