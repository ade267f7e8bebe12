#include "platform/sim/world.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stop_token>
#include <thread>

#include "core/stop.hpp"
#include "platform/sim/entries/window_entry.hpp"
#include "platform/sim/world_changes.hpp"
#include "platform/types.hpp"
#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;

core::Result<void> set_foreground(sim::World& world, std::uint64_t handle) {
  return world.update([&](boost::json::object& state) -> core::Result<void> {
    state["foreground"] = handle;
    return core::ok();
  });
}

// Every reader and writer opens the lock file for writing; were that a change, two processes waiting for the
// world would wake each other for ever.
TEST(World, WaitersWakeOnANewStateButNotOnTheLockFile) {
  SimWorld sim;
  sim::WorldChanges changes(sim.root());
  using Clock = std::chrono::steady_clock;
  constexpr auto quiet = std::chrono::milliseconds(200);

  std::ofstream(sim.root() / "world.lock", std::ios::app).close();
  auto start = Clock::now();
  changes.wait(quiet);
  EXPECT_GE(Clock::now() - start, quiet);

  std::jthread writer([&] {
    std::this_thread::sleep_for(quiet);
    sim.edit([](boost::json::object& state) { state["marker"] = 1; });
  });
  start = Clock::now();
  changes.wait(std::chrono::minutes(1));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(50));
}

// Regression: a world folder that could not be watched left the inotify descriptor open with no watch, so every
// waiter slept until its time-out or for good; such a folder now falls back to polling, each wait a change.
TEST(World, AFolderThatCannotBeWatchedFallsBackToPolling) {
  SimWorld sim;
  sim::WorldChanges changes(sim.root() / "not-there");
  EXPECT_TRUE(changes.wait(std::chrono::milliseconds(1)));
  core::StopSource stop;
  EXPECT_TRUE(changes.wait(stop.get_token()));
}

// The input loops once woke every 50 ms to look for a stop request; a waiter now sleeps until the world
// changes, its stop is requested or a watched process ends.
TEST(World, AWaiterSleepsUntilItsStopOrTheEndOfAWatchedProcess) {
  SimWorld sim;
  sim::WorldChanges changes(sim.root());
  core::StopSource stop;
  std::jthread stopper([&] { stop.request_stop(); });
  EXPECT_FALSE(changes.wait(stop.get_token()));

  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char byte;
    ::close(pipe_ends[1]);
    (void)::read(pipe_ends[0], &byte, 1);  // ends when the test closes its end
    ::_exit(0);
  }
  ::close(pipe_ends[0]);
  const int watched = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  ASSERT_GE(watched, 0);
  ::close(pipe_ends[1]);
  EXPECT_TRUE(changes.wait(core::StopToken{}, watched));
  ::close(watched);
  ::waitpid(child, nullptr, 0);
}

TEST(World, StartsWithTheDefaultMachine) {
  SimWorld sim;
  auto& p = sim.platform();
  EXPECT_TRUE(p.files.exists(SimWorld::desktop));
  EXPECT_TRUE(p.files.exists("C:\\Users\\Public\\Desktop"));
  EXPECT_EQ(p.monitors.list()->size(), 1u);
  EXPECT_TRUE(p.windows.find_top_level("Progman"));
  EXPECT_TRUE(p.windows.find_top_level("Shell_TrayWnd"));
}

TEST(World, AStateWrittenByATestIsCompletedWithDefaults) {
  SimWorld first;
  const auto root = first.root() / "second";
  std::filesystem::create_directories(root);
  std::ofstream(root / "world.json") << R"({"monitors": [], "wallpaper": "C:\\pic.jpg"})";
  auto platform = make_platform({.sim_root = root.string()});
  ASSERT_TRUE(platform) << platform.error().message;
  EXPECT_TRUE((*platform)->monitors.list()->empty());
  EXPECT_EQ(*(*platform)->wallpaper.path(), "C:\\pic.jpg");
  EXPECT_TRUE((*platform)->windows.find_top_level("Progman"));
  EXPECT_TRUE((*platform)->files.exists("C:\\"));
}

TEST(World, AWindowEntryThatIsNoObjectIsRefusedAndTheTableStays) {
  SimWorld sim;
  const auto added = sim.world().update([](boost::json::object& state) -> core::Result<void> {
    state["windows"].as_array().push_back(42);
    return core::ok();
  });
  ASSERT_FALSE(added);
  EXPECT_EQ(added.error().message, "world.json: windows[6]: invalid type: integer `42`, expected struct WindowEntry");
  auto& windows = sim.platform().windows;
  EXPECT_EQ(windows.top_level_windows().size(), 3u);
  EXPECT_TRUE(windows.window_from_point({5, 5}));
}

// The state a writer keeps after its own write must be what a reader of the file gets, and must give way to the
// next write of anyone else (a second world on the same folder stands for another process).
TEST(World, AWriteIsKeptAsTheFileReadsAndAnotherWritersChangeIsStillSeen) {
  SimWorld sim;
  auto& mine = sim.world();
  auto other = sim::World::open(sim.root());
  ASSERT_TRUE(other) << other.error().message;
  ASSERT_TRUE(set_foreground(mine, 0x500));
  EXPECT_TRUE(mine.state()->at("foreground").is_int64()) << "a file holding 1280 reads back a signed integer";
  EXPECT_EQ(mine.entries()->foreground, 0x500u);
  EXPECT_EQ((*other)->entries()->foreground, 0x500u);
  for (std::uint64_t handle = 0x600; handle < 0x640; ++handle) {
    ASSERT_TRUE(set_foreground(**other, handle));
    EXPECT_EQ(mine.entries()->foreground, handle);
    ASSERT_TRUE(set_foreground(mine, handle + 0x1000));
    EXPECT_EQ((*other)->entries()->foreground, handle + 0x1000);
  }
}

// Regression: a change that left the state as it was still rewrote the file, and every process watching the
// world woke and read it again (a pie's opening set its unchanged place, size, region and style each time).
TEST(World, AChangeThatLeavesTheStateAsItWasWritesNothing) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  const auto window = *windows.find_top_level("Progman");
  const auto info = *windows.info(window);
  // Each write renames a new file in, so the file's inode tells whether one happened.
  const auto file_id = [&] {
    struct stat file {};
    ::stat((sim.root() / "world.json").c_str(), &file);
    return file.st_ino;
  };
  ASSERT_TRUE(windows.set_rect(window, info.rect));  // the first write may only reformat the file
  const auto before = file_id();
  sim::WorldChanges changes(sim.root());
  ASSERT_TRUE(windows.set_rect(window, info.rect));
  ASSERT_TRUE(windows.set_ex_style(window, info.ex_style));
  ASSERT_TRUE(windows.set_region(window, info.region));
  EXPECT_EQ(file_id(), before);
  EXPECT_FALSE(changes.wait(std::chrono::milliseconds(50)));

  ASSERT_TRUE(windows.set_rect(window, {1, 2, 3, 4}));
  EXPECT_NE(file_id(), before);
  EXPECT_EQ(windows.info(window)->rect, (Rect{1, 2, 3, 4}));
}

// A listing asks about each window several times; inside a hold it reads the state once, sees its own changes,
// and sees other writers' changes again once the hold is released.
TEST(World, AHeldStateIsReadOnceAndShowsOnlyThisThreadsChanges) {
  SimWorld sim;
  auto& mine = sim.world();
  auto other = sim::World::open(sim.root());
  ASSERT_TRUE(other) << other.error().message;
  ASSERT_TRUE(set_foreground(mine, 0x500));
  {
    const auto held = mine.hold_state();
    ASSERT_TRUE(held);
    EXPECT_FALSE((*other)->hold_state()) << "one held world per thread";
    ASSERT_TRUE(set_foreground(**other, 0x600));
    EXPECT_EQ(mine.entries()->foreground, 0x500u);
    const auto nested = mine.hold_state();
    ASSERT_TRUE(set_foreground(mine, 0x700));
    EXPECT_EQ(mine.entries()->foreground, 0x700u);
  }
  ASSERT_TRUE(set_foreground(**other, 0x800));
  EXPECT_EQ(mine.entries()->foreground, 0x800u);
}

// Regression: a pie's opening made its window changes one by one, each a new file that every waiting process woke
// for and read again. A batch answers each change at once, to its own thread only, and writes the file once, when
// it ends; a writer that came meanwhile waits for it and loses nothing.
TEST(World, ABatchOfChangesIsSeenByItsThreadAtOnceAndWrittenWhenItEnds) {
  SimWorld sim;
  auto& windows = sim.platform().windows;
  const auto window = *windows.find_top_level("Progman");
  ASSERT_TRUE(windows.set_rect(window, {0, 0, 10, 10}));  // the first write may only reformat the file
  const auto file_text = [&] {
    std::ifstream file(sim.root() / "world.json");
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string before = file_text();
  auto other = sim::World::open(sim.root());
  ASSERT_TRUE(other) << other.error().message;
  std::jthread other_writer;
  {
    const auto batch = windows.batch_changes();
    ASSERT_TRUE(windows.set_rect(window, {1, 2, 3, 4}));
    ASSERT_TRUE(windows.set_title(window, "Desk"));
    EXPECT_FALSE(windows.set_rect(WindowHandle{0xdead}, {})) << "a failing change answers with its failure";
    EXPECT_EQ(windows.info(window)->rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(windows.info(window)->title, "Desk");
    EXPECT_EQ(file_text(), before) << "nothing reaches the file while the batch lives";
    other_writer = std::jthread([&] { EXPECT_TRUE(set_foreground(**other, 0x900)); });
  }
  other_writer.join();
  const auto seen = (*other)->entries();
  const auto* changed = sim::find_window(seen->windows, window.value);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->rect, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(changed->title, "Desk");
  EXPECT_EQ(seen->foreground, 0x900u);
  EXPECT_EQ(windows.info(window)->rect, (Rect{1, 2, 3, 4}));
}

TEST(World, AnUnreadableStateFileIsAClearError) {
  SimWorld first;
  const auto root = first.root() / "broken";
  std::filesystem::create_directories(root);
  std::ofstream(root / "world.json") << "{not json";
  auto platform = make_platform({.sim_root = root.string()});
  ASSERT_FALSE(platform);
  EXPECT_NE(platform.error().message.find("world.json"), std::string::npos);
}

TEST(World, ConcurrentWritersFromSeveralProcessesLoseNothing) {
  SimWorld sim;
  constexpr int writers = 4;
  constexpr int values_each = 15;
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto platform = make_platform({.sim_root = sim.root().string()});
      int failures = platform ? 0 : 1;
      for (int i = 0; platform && i < values_each; ++i) {
        const auto name = "w" + std::to_string(w) + "-" + std::to_string(i);
        if (!(*platform)->registry.write(RegistryRoot::current_user, "Software\\Test", name,
                                         RegistryValue::dword(static_cast<std::uint32_t>(i)))) {
          ++failures;
        }
      }
      ::_exit(failures);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto& registry = sim.platform().registry;
  for (int w = 0; w < writers; ++w) {
    for (int i = 0; i < values_each; ++i) {
      auto value = registry.read(RegistryRoot::current_user, "software\\TEST",
                                 "w" + std::to_string(w) + "-" + std::to_string(i));
      ASSERT_TRUE(value) << w << " " << i;
      EXPECT_EQ(value->number, static_cast<std::uint32_t>(i));
    }
  }
}

}  // namespace
}  // namespace orivane::platform
