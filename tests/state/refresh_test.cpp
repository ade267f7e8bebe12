#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string_view>
#include <utility>

#include "core/manual_clock.hpp"
#include "scanner/watcher.hpp"
#include "state/desktop_refresh.hpp"
#include "support/desktop_state.hpp"
#include "support/eventually.hpp"
#include "windows_rules/icon_cache_name.hpp"

namespace orivane::scanner {
namespace {

using DesktopFixture = orivane::testing::DesktopStateFixture;

std::string id_of(std::string_view name) { return core::winpath::path_id(DesktopFixture::on_desktop(name)); }

// The watcher with its debounce as start-up runs them: each burst of changes ends in one desktop refresh.
DesktopSync desktop_sync(DesktopFixture& f, core::TimerService& timers) {
  return DesktopSync(
      f.sim.platform().watch, [&f] { state::refresh_desktop_now(f.desktop); }, timers);
}

void refresh_desktop_watcher(DesktopFixture& f, DesktopSync& sync) {
  sync.watcher().watch_folders(state::desktop_watch_folders(f.desktop));
}

TEST(RefreshDesktop, FillsItemsReusesIconsAndQueuesTheMissingOnes) {
  DesktopFixture f;
  auto [jobs, batches] = core::unbounded_channel<IconBatch>();
  f.state.icon_jobs.with([&jobs = jobs](auto& stored) { stored = jobs; });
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
  const std::string cached = windows_rules::icon_cache_name(f.state.icons_dir, b.id, b.mtime);
  ASSERT_TRUE(f.sim.platform().files.create_folder(f.state.icons_dir));
  ASSERT_TRUE(f.sim.platform().files.write_file(cached, "png"));
  f.refresh();
  EXPECT_EQ(f.item("b.txt").icon, cached);
  auto second = batches.try_recv();
  ASSERT_TRUE(second);
  EXPECT_EQ(second.value->size(), 2u);
  EXPECT_EQ(f.fences().size(), 2u);  // "system" and "document"; nothing new to organise
}

// Each refresh of an unchanged desktop asked the icon thread again for every icon still missing, copying each
// such item's id and path every time.
TEST(RefreshDesktop, AsksAgainForMissingIconsOnlyWhenAnItemChanged) {
  DesktopFixture f;
  auto [jobs, batches] = core::unbounded_channel<IconBatch>();
  f.state.icon_jobs.with([&jobs = jobs](auto& stored) { stored = jobs; });
  f.put("a.txt");
  f.refresh();
  ASSERT_TRUE(batches.try_recv());
  const struct {
    const char* change;
    std::function<void()> make;
    std::size_t asked;  // every icon still missing once anything changed: the Recycle Bin's and the files'
  } cases[] = {
      {"nothing", [] {}, 0},
      {"a new file", [&] { f.put("b.txt"); }, 3},
      {"nothing again", [] {}, 0},
      {"a removed file", [&] { ASSERT_TRUE(f.sim.platform().files.remove_file(DesktopFixture::on_desktop("a.txt"))); },
       2},
  };
  for (const auto& c : cases) {
    c.make();
    f.refresh();
    const auto batch = batches.try_recv();
    EXPECT_EQ(batch ? batch.value->size() : 0u, c.asked) << c.change;
  }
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

// The watcher's refresh broadcast the whole state, and filed the items again, even when the desktop had not
// changed.
TEST(RefreshDesktopNow, BroadcastsOnlyWhenTheDesktopChanged) {
  DesktopFixture f;
  f.put("a.txt");
  state::refresh_desktop_now(f.desktop);
  ASSERT_EQ(f.broadcasts, 1);
  const struct {
    const char* change;
    std::function<void()> make;
    bool broadcast;
    std::vector<std::string> documents;
  } cases[] = {
      {"nothing", [] {}, false, {id_of("a.txt")}},
      {"a new file", [&] { f.put("b.txt"); }, true, {id_of("a.txt"), id_of("b.txt")}},
      {"nothing again", [] {}, false, {id_of("a.txt"), id_of("b.txt")}},
      {"a removed file",
       [&] { ASSERT_TRUE(f.sim.platform().files.remove_file(DesktopFixture::on_desktop("a.txt"))); },
       true,
       {id_of("b.txt")}},
      {"an icon drawn meanwhile",
       [&] {
         const DesktopItem b = f.item("b.txt");
         ASSERT_TRUE(f.sim.platform().files.create_folder(f.state.icons_dir));
         ASSERT_TRUE(f.sim.platform().files.write_file(windows_rules::icon_cache_name(f.state.icons_dir, b.id, b.mtime),
                                                       "png"));
       },
       true,
       {id_of("b.txt")}},
  };
  for (const auto& c : cases) {
    const int broadcasts = f.broadcasts;
    c.make();
    state::refresh_desktop_now(f.desktop);
    EXPECT_EQ(f.broadcasts, broadcasts + (c.broadcast ? 1 : 0)) << c.change;
    EXPECT_EQ(f.fence_items("document"), c.documents) << c.change;
  }
  EXPECT_TRUE(f.item("b.txt").icon);
}

// A refresh whose scan read nothing anew trusts the items and fences the previous refresh left; each change
// beside the desktop folders must still be taken in.
TEST(RefreshDesktop, AnUnchangedFolderStillTakesInWhatChangedBesideIt) {
  DesktopFixture f;
  f.put("a.txt");
  const std::string this_pc = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
  const std::string recycle_bin = "::{645FF040-5081-101B-9F08-00AA002F954E}";
  const auto work_folder = "C:\\Work";
  ASSERT_TRUE(f.sim.platform().files.create_folder(work_folder));
  ASSERT_TRUE(f.sim.platform().files.write_file("C:\\Work\\w.txt", "w"));
  const auto make_active = [&](std::string_view space) {
    f.state.main.with([&](state::MainState& main) { main.config.active_space = std::string(space); });
  };
  f.state.main.with([&](state::MainState& main) {
    config::Space work;
    work.id = "work";
    work.path = work_folder;
    main.config.spaces.push_back(work);
  });
  f.refresh();
  f.refresh();  // nothing changed: the next refresh starts from a settled desktop
  const struct {
    const char* change;
    std::function<void()> make;
    std::vector<std::string> items;
  } cases[] = {
      {"a fence that lost its item",
       [&] { f.state.main.with([](state::MainState& main) { main.config.fences.back().items.clear(); }); },
       {recycle_bin, id_of("a.txt")}},
      {"a shell entry shown",
       [&] {
         ASSERT_TRUE(f.sim.platform().registry.write(
             platform::RegistryRoot::current_user,
             "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\HideDesktopIcons\\NewStartPanel",
             this_pc.substr(2), platform::RegistryValue::dword(0)));
       },
       {this_pc, recycle_bin, id_of("a.txt")}},
      {"another space", [&] { make_active("work"); }, {this_pc, recycle_bin, "c:\\work\\w.txt"}},
      {"the first space again", [&] { make_active(config::system_space_id); }, {this_pc, recycle_bin, id_of("a.txt")}},
  };
  for (const auto& c : cases) {
    c.make();
    f.refresh();
    EXPECT_EQ(f.item_ids(), c.items) << c.change;
    std::vector<std::string> filed;
    for (const auto& fence : f.fences()) filed.insert(filed.end(), fence.items.begin(), fence.items.end());
    std::sort(filed.begin(), filed.end());
    EXPECT_EQ(filed, c.items) << c.change << ": every item is filed once";
    f.refresh();  // settles again before the next change
  }
}

TEST(RefreshDesktopWatcher, FollowsTheSpaceAndSkipsAnUnchangedList) {
  DesktopFixture f;
  core::TimerService timers;
  DesktopSync sync = desktop_sync(f, timers);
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

TEST(DesktopSync, ItemsAndFencesFollowTheDesktopFolder) {
  DesktopFixture f;
  core::ManualClock clock;
  core::TimerService timers(clock);
  DesktopSync sync = desktop_sync(f, timers);
  f.refresh();
  refresh_desktop_watcher(f, sync);
  auto& files = f.sim.platform().files;

  // Each step of the manual clock is one quiet period; real time only waits for the watcher's events.
  const auto follows = [&](const std::function<bool()>& settled) {
    return testing_support::eventually([&] {
      if (settled()) return true;
      clock.advance(debounce_quiet_time);
      return false;
    });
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

// The fault: one text for every path, which after a full organise advised a full organise.
TEST(DesktopFull, EachPathSaysWhatHappenedThereAndOnlyAdvisesWhatCouldHelp) {
  using state::FullAfter;
  const std::pair<FullAfter, bool> paths[] = {{FullAfter::new_fence, true},
                                              {FullAfter::new_items, true},
                                              {FullAfter::full_organise, false},
                                              {FullAfter::monitor_change, true}};
  std::set<std::string> texts;
  for (const auto& [after, advises_full_organise] : paths) {
    const std::string text = state::desktop_full_text(after);
    EXPECT_TRUE(text.starts_with("桌面已放满：")) << text;
    EXPECT_EQ(text.find("「全部重新整理」") != std::string_view::npos, advises_full_organise) << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), std::size(paths)) << "each path its own words";
}

}  // namespace
}  // namespace orivane::scanner
