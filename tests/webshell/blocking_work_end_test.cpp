// The end of the blocking pool: commands under way are awaited with the main loop running for them, for a bounded
// time only; those still running then are named, and the end goes on without them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "webshell/app.hpp"

namespace orivane::webshell {
namespace {

ShellOptions quiet_options(std::size_t threads) {
  return {.blocking_threads = threads, .announce = [](std::string_view) {}};
}

// A command under way that needs the main loop (a window it builds) ends while the end waits for it.
TEST(BlockingWorkEnd, ACommandThatNeedsTheMainLoopIsAwaited) {
  Application app(quiet_options(2));
  std::promise<void> started;
  std::atomic<bool> finished = false;
  app.spawn_blocking("show_collection", [&] {
    started.set_value();
    std::promise<void> on_loop;
    app.on_main_loop([&] { on_loop.set_value(); });
    on_loop.get_future().wait();
    finished = true;
  });
  started.get_future().wait();
  EXPECT_EQ(app.end_blocking_work(std::chrono::hours(1)), std::vector<std::string>{});
  EXPECT_TRUE(finished);
}

// Regression: the end waited for the pool with no bound, so one command that never returned held the quit for good.
// At the limit the end names it and returns; a command queued behind it never starts.
TEST(BlockingWorkEnd, ACommandThatNeverReturnsIsNamedAtTheLimitAndOneNotStartedNeverStarts) {
  std::promise<void> release;
  std::atomic<bool> queued_ran = false;
  {
    Application app(quiet_options(1));
    std::promise<void> started;
    app.spawn_blocking("item_action", [&, held = release.get_future().share()] {
      started.set_value();
      held.wait();
    });
    app.spawn_blocking("launch_item", [&] { queued_ran = true; });
    started.get_future().wait();
    EXPECT_EQ(app.end_blocking_work(std::chrono::milliseconds(0)), std::vector<std::string>{"item_action"});
    release.set_value();  // the application's end joins the pool
  }
  EXPECT_FALSE(queued_ran);
}

}  // namespace
}  // namespace orivane::webshell
