/*
 * These tests cover the life of the folder index: when a walk starts, that only one runs at a
 * time, and what a failed thread or a stop leaves behind. ensure_folder_index decides from the
 * index's age and the running mark whether to ask the thread starter for a walk. The tests supply
 * their own starters to hold, delay or refuse that walk, and read the outcome through
 * folders_built and folder_walk_running.
 */
#include "search/search_state.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <system_error>
#include <thread>

#include "core/stop.hpp"
#include "search/search_world.hpp"

namespace orivane::search {
namespace {

using namespace std::chrono_literals;
using testing::HeldThreads;
using testing::SimWorld;

bool folders_built(SearchState& search) {
  return search.with_index([](const SearchIndex& index) { return index.folders_built.has_value(); });
}

TEST(FolderIndex, IsRenewedOnlyWhenMoreThan900SecondsOld) {
  SimWorld world;
  testing::make_folders(world, {"C:\\Projects"});
  core::ManualClock clock;
  HeldThreads threads;
  SearchState search(world.platform(), clock, threads.starter());

  search.ensure_folder_index();
  EXPECT_EQ(threads.starts, 1);
  EXPECT_FALSE(folders_built(search));
  search.ensure_folder_index();  // the first walk still runs
  EXPECT_EQ(threads.starts, 1);
  threads.run_all();
  ASSERT_TRUE(folders_built(search));
  EXPECT_FALSE(search.folder_walk_running());

  using Step = std::pair<std::chrono::nanoseconds, int>;
  // The steps add up: 600 s, then exactly 900 s, which is still fresh, then one nanosecond more,
  // which starts the second walk.
  for (const auto& [step, starts] : {Step{600s, 1}, Step{300s, 1}, Step{1ns, 2}}) {
    clock.advance(step);
    search.ensure_folder_index();
    EXPECT_EQ(threads.starts, starts) << "after " << step.count();
  }
}

TEST(FolderIndex, RacingSearchesStartOneWalk) {
  SimWorld world;
  core::ManualClock clock;
  // Atomic because any of the eight searching threads may be the one that calls the starter.
  std::atomic<int> starts{0};
  std::latch walk_may_run(1);
  SearchState search(world.platform(), clock, [&](std::string name, std::function<void(core::StopToken)> body) {
    ++starts;
    return start_named_thread(std::move(name), [&walk_may_run, body = std::move(body)](core::StopToken stop) {
      walk_may_run.wait();
      body(stop);
    });
  });
  {
    // The latch outlives the threads, which the vector joins as it goes.
    std::latch go(8);
    std::vector<std::jthread> searches;
    for (int i = 0; i < 8; ++i) {
      searches.emplace_back([&] {
        // Lets all eight threads go at once, so their calls really compete. The walk is held back,
        // so none of them can find a finished index instead.
        go.arrive_and_wait();
        search.ensure_folder_index();
      });
    }
  }
  EXPECT_EQ(starts, 1);
  // Must come before stop(), which joins the walk; a walk still waiting on the latch would never
  // end.
  walk_may_run.count_down();
  search.stop();
  EXPECT_TRUE(folders_built(search));
  EXPECT_FALSE(search.folder_walk_running());
}

TEST(FolderIndex, AThreadThatCannotStartLeavesTheWalkToALaterSearch) {
  SimWorld world;
  core::ManualClock clock;
  bool refuse = true;
  HeldThreads threads;
  SearchState search(world.platform(), clock, [&](std::string name, std::function<void(core::StopToken)> body) {
    if (refuse) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return threads.starter()(std::move(name), std::move(body));
  });
  search.ensure_folder_index();
  EXPECT_FALSE(search.folder_walk_running());
  refuse = false;
  // Nothing retries by itself after the refusal. The next search finds no walk running and no
  // index, and starts one.
  search.ensure_folder_index();
  EXPECT_EQ(threads.starts, 1);
}

TEST(FolderIndex, StoppingEndsAWalkAndStartsNoMore) {
  SimWorld world;
  testing::make_folders(world, {"C:\\Projects"});
  core::ManualClock clock;
  SearchState search(world.platform(), clock);
  search.ensure_folder_index();
  search.stop();
  EXPECT_FALSE(search.folder_walk_running());
  // An hour makes any stored list stale, so only the stop can keep a new walk from starting.
  clock.advance(1h);
  search.ensure_folder_index();
  EXPECT_FALSE(search.folder_walk_running());
  EXPECT_FALSE(search.start_worker("", [](core::StopToken) {}));
}

}  // namespace
}  // namespace orivane::search
