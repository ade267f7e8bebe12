#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <thread>

#include "app/desktop_refresh.hpp"
#include "core/manual_clock.hpp"
#include "scanner/watcher.hpp"
#include "support/desktop_state.hpp"
#include "win/icon_cache_name.hpp"

namespace orivane::scanner {
namespace {

using namespace std::chrono_literals;
using DesktopFixture = orivane::testing::DesktopStateFixture;

std::string id_of(std::string_view name) { return core::winpath::path_id(DesktopFixture::on_desktop(name)); }

// The watcher with its debouncer as start-up runs them: each burst of changes ends in one desktop refresh.
DesktopSync desktop_sync(DesktopFixture& f, const core::Clock& clock = core::system_clock()) {
  return DesktopSync(
      f.sim.platform().watch, [&f] { app::refresh_desktop_now(f.desktop); }, clock);
}

void refresh_desktop_watcher(DesktopFixture& f, DesktopSync& sync) {
  sync.watcher().watch_folders(app::desktop_watch_folders(f.desktop));
}

TEST(RefreshDesktop, FillsItemsReusesIconsAndQueuesTheMissingOnes) {
  DesktopFixture f;
  auto [jobs, batches] = core::unbounded_channel<IconBatch>();
  f.state.icon_jobs.with([&](auto& stored) { stored = jobs; });
  f.put("a.txt");
  f.put("b.txt");
  EXPECT_FALSE(f.state.main.copy().ready);

  f.refresh();
  EXPECT_TRUE(f.state.main.copy().ready);
  EXPECT_TRUE(f.state.dirty);
  EXPECT_EQ(f.broadcasts, 1);
  auto first = batches.try_recv();
  ASSERT_TRUE(first);
  EXPECT_EQ(first.value->size(), 3u);  // the Recycle Bin and both files
  const DesktopItem b = f.item("b.txt");
  EXPECT_TRUE(std::find(first.value->begin(), first.value->end(), IconRequest{b.id, b.path, b.mtime}) !=
              first.value->end());
  EXPECT_EQ(*f.fence_items("document"), (std::vector<std::string>{id_of("a.txt"), id_of("b.txt")}));

  // b's icon was drawn meanwhile: the next refresh takes it from the cache and asks only for the rest.
  const std::string cached = win::icon_cache_name(f.state.icons_dir, b.id, b.mtime);
  ASSERT_TRUE(f.sim.platform().files.create_folder(f.state.icons_dir));
  ASSERT_TRUE(f.sim.platform().files.write_file(cached, "png"));
  f.refresh();
  EXPECT_EQ(f.item("b.txt").icon, cached);
  auto second = batches.try_recv();
  ASSERT_TRUE(second);
  EXPECT_EQ(second.value->size(), 2u);
  EXPECT_EQ(f.fences().size(), 2u);  // "system" and "document"; nothing new to organise
}

// Every desktop change marked the configuration dirty, so each one rewrote the whole file even when no fence
// changed.
TEST(RefreshDesktop, MarksTheConfigurationDirtyOnlyWhenTheFencesChanged) {
  DesktopFixture f;
  f.put("a.txt");
  f.refresh();
  ASSERT_TRUE(f.state.dirty);
  const struct {
    const char* change;
    std::function<void()> make;
    bool dirty;
  } cases[] = {
      {"nothing", [] {}, false},
      {"a file's content", [&] { f.put("a.txt", "longer content"); }, false},
      {"a new file", [&] { f.put("b.txt"); }, true},
      {"a removed file", [&] { ASSERT_TRUE(f.sim.platform().files.remove_file(DesktopFixture::on_desktop("b.txt"))); },
       true},
  };
  for (const auto& c : cases) {
    f.state.dirty = false;
    const int broadcasts = f.broadcasts;
    c.make();
    f.refresh();
    EXPECT_EQ(f.state.dirty, c.dirty) << c.change;
    EXPECT_EQ(f.broadcasts, broadcasts + 1) << c.change << ": the state goes out either way";
  }
}

TEST(RefreshDesktopWatcher, FollowsTheSpaceAndSkipsAnUnchangedList) {
  DesktopFixture f;
  DesktopSync sync = desktop_sync(f);
  refresh_desktop_watcher(f, sync);
  const auto public_desktop = f.sim.platform().known_folders.path(platform::KnownFolder::public_desktop);
  EXPECT_EQ(sync.watcher().watched(), (std::vector<std::string>{orivane::testing::SimWorld::desktop, *public_desktop}));
  refresh_desktop_watcher(f, sync);
  EXPECT_EQ(sync.watcher().watched().size(), 2u);

  f.state.main.with([&](auto& main) {
    config::Space work;
    work.id = "work";
    work.path = "C:\\Missing\\Desk";
    work.scan_drive = true;
    main.config.spaces.push_back(work);
    main.config.active_space = "work";
  });
  refresh_desktop_watcher(f, sync);  // the missing folder is logged and skipped
  EXPECT_EQ(sync.watcher().watched(), (std::vector<std::string>{"C:\\Missing\\Desk", "C:\\"}));
}

// Records refreshes made on the debouncer's thread.
struct RefreshLog {
  void add() {
    std::lock_guard guard(mutex);
    ++count;
    changed.notify_all();
  }
  bool wait_for(int expected, std::chrono::milliseconds limit = 5s) {
    std::unique_lock guard(mutex);
    return changed.wait_for(guard, limit, [&] { return count >= expected; });
  }
  int now() {
    std::lock_guard guard(mutex);
    return count;
  }
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
};

TEST(DesktopSyncDebouncer, OneRefreshAQuietPeriodAfterTheLastSignal) {
  core::ManualClock clock;
  auto [signals, receiver] = core::unbounded_channel<WatchSignal>(clock);
  RefreshLog refreshes;
  std::jthread debouncer([&](std::stop_token stop) {
    desktop_sync_debouncer(
        receiver, [&] { refreshes.add(); }, stop);
  });
  // Ends the loop however the test ends (declared after the thread, so it runs before the join).
  const std::shared_ptr<void> close_signals(nullptr, [&](void*) { signals.close(); });

  // The clock stands still while the burst arrives, so the quiet period runs from this moment.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(signals.send({}));
  clock.await_timed_waits(1);
  clock.advance(599ms);
  EXPECT_FALSE(refreshes.wait_for(1, 50ms));
  clock.advance(1ms);
  ASSERT_TRUE(refreshes.wait_for(1));

  // A signal within the quiet period starts it again: 500 ms after the second one nothing has happened.
  ASSERT_TRUE(signals.send({}));
  clock.await_timed_waits(1);
  clock.advance(500ms);
  ASSERT_TRUE(signals.send({}));
  clock.advance(500ms);
  EXPECT_FALSE(refreshes.wait_for(2, 50ms));
  for (int step = 0; step < 20 && refreshes.now() < 2; ++step) {
    clock.advance(100ms);
    (void)refreshes.wait_for(2, 20ms);
  }
  EXPECT_EQ(refreshes.now(), 2);

  signals.close();  // every sender gone: the loop ends
  debouncer.join();
  EXPECT_EQ(refreshes.now(), 2);
}

TEST(DesktopSync, ItemsAndFencesFollowTheDesktopFolder) {
  DesktopFixture f;
  core::ManualClock clock;
  DesktopSync sync = desktop_sync(f, clock);
  f.refresh();
  refresh_desktop_watcher(f, sync);
  auto& files = f.sim.platform().files;

  // Each step of the manual clock is one quiet period; real time only waits for the watcher's events.
  const auto follows = [&](const std::function<bool()>& settled) {
    for (int step = 0; step < 250; ++step) {
      if (settled()) return true;
      clock.advance(debounce_quiet_time);
      std::this_thread::sleep_for(20ms);
    }
    return false;
  };
  const auto documents = [&] { return f.fence_items("document").value_or(std::vector<std::string>{}); };

  ASSERT_TRUE(files.write_file(DesktopFixture::on_desktop("plan.txt"), "p"));
  EXPECT_TRUE(follows([&] { return documents() == std::vector<std::string>{id_of("plan.txt")}; }));
  EXPECT_EQ(f.item("plan.txt").category, "document");

  ASSERT_TRUE(files.rename(DesktopFixture::on_desktop("plan.txt"), DesktopFixture::on_desktop("plan.md"),
                           platform::ExistingTarget::fail));
  EXPECT_TRUE(follows([&] { return documents() == std::vector<std::string>{id_of("plan.md")}; }));
  EXPECT_TRUE(f.item("plan.txt").id.empty());

  ASSERT_TRUE(files.remove_file(DesktopFixture::on_desktop("plan.md")));
  EXPECT_TRUE(follows([&] { return documents().empty(); }));
  EXPECT_EQ(f.item_ids(), std::vector<std::string>{"::{645FF040-5081-101B-9F08-00AA002F954E}"});
}

}  // namespace
}  // namespace orivane::scanner
