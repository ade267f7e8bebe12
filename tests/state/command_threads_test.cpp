#include "state/command_threads.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "state/app_state.hpp"

namespace orivane::state {
namespace {

// The dock's tray watch outlived the workers and read static tables while the process ended (a use after free).
TEST(CommandThreads, AreStoppedAndJoinedWithTheWorkersAndNoneStartsAfter) {
  AppState state("/data", config::Config{}, true);
  std::atomic<bool> ended = false;
  std::promise<void> running;
  auto watch = start_command_thread(state, [&] {
    return core::NamedThread("watch", [&](core::StopToken stop) {
      running.set_value();
      core::DirtyFlag never;
      never.wait_until_set(stop);
      ended = true;
    });
  });
  ASSERT_NE(watch, nullptr);
  running.get_future().wait();

  join_command_threads(state);
  EXPECT_TRUE(ended) << "the join returned before the thread ended";
  EXPECT_FALSE(watch->joinable());
  bool started_late = false;
  EXPECT_EQ(start_command_thread(state,
                                 [&] {
                                   started_late = true;
                                   return core::NamedThread();
                                 }),
            nullptr);
  EXPECT_FALSE(started_late);
}

// The tray watch's start waits for its first read, which starts the tray host, a command thread too: the start held
// the threads' lock meanwhile, and the two waited for each other for ever.
TEST(CommandThreads, AStartMayWaitForItsThreadStartingAnotherOne) {
  AppState state("/data", config::Config{}, true);
  std::shared_ptr<core::NamedThread> inner;
  auto outer = start_command_thread(state, [&] {
    std::promise<void> first_step;
    core::NamedThread thread("outer", [&](core::StopToken stop) {
      inner = start_command_thread(state, [] { return core::NamedThread("inner", [](core::StopToken) {}); });
      first_step.set_value();
      core::DirtyFlag never;
      never.wait_until_set(stop);
    });
    first_step.get_future().wait();
    return thread;
  });
  ASSERT_NE(outer, nullptr);
  EXPECT_NE(inner, nullptr);
  join_command_threads(state);
  EXPECT_FALSE(outer->joinable());
  EXPECT_FALSE(inner->joinable());
}

TEST(CommandThreads, AThreadItsOwnerAlreadyEndedIsLeftAlone) {
  AppState state("/data", config::Config{}, true);
  auto watch = start_command_thread(state, [] { return core::NamedThread("watch", [](core::StopToken) {}); });
  watch.reset();  // its command's state went first, as in a test that drops the command table
  join_command_threads(state);
}

}  // namespace
}  // namespace orivane::state
