#include "core/stop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <optional>

#include "core/dirty_flag.hpp"
#include "core/thread.hpp"

namespace orivane::core {
namespace {

TEST(StopCallback, RunsOnceWhenAskedAtOnceWhenAlreadyAskedAndNeverAfterItIsGone) {
  StopSource source;
  int asked = 0, gone = 0, late = 0;
  const StopCallback counts(source.get_token(), [&] { ++asked; });
  std::optional<StopCallback<std::function<void()>>> removed;
  removed.emplace(source.get_token(), [&] { ++gone; });
  removed.reset();
  EXPECT_FALSE(source.stop_requested());

  EXPECT_TRUE(source.request_stop());
  EXPECT_FALSE(source.request_stop());
  const StopCallback after(source.get_token(), [&] { ++late; });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(gone, 0);
  EXPECT_EQ(late, 1);
  EXPECT_TRUE(source.get_token().stop_requested());
  EXPECT_FALSE(StopToken{}.stop_possible());
  EXPECT_FALSE(StopSource(std::move(source)).request_stop());
}

TEST(StopCallback, DestroyedWhileAnotherThreadRunsItWaitsUntilItReturns) {
  StopSource source;
  std::promise<void> running;
  std::atomic<bool> destroying = false, destroyed = false, destroyed_before_it_returned = false;
  std::optional<StopCallback<std::function<void()>>> callback;
  callback.emplace(source.get_token(), [&] {
    running.set_value();
    while (!destroying) std::this_thread::yield();
    destroyed_before_it_returned = destroyed.load();
  });
  NamedThread owner("owner", [&, ran = running.get_future()]() mutable {
    ran.wait();
    destroying = true;
    callback.reset();
    destroyed = true;
  });
  source.request_stop();
  owner.join();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(destroyed_before_it_returned);
}

TEST(StopCallback, MayDestroyItselfWhileItRuns) {
  StopSource source;
  bool ran = false;
  std::optional<StopCallback<std::function<void()>>> callback;
  callback.emplace(source.get_token(), [&] {
    ran = true;
    callback.reset();
  });
  source.request_stop();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(callback.has_value());
}

// A thread that ends just as it is stopped used to leave its joiner waiting forever on the Windows toolchain.
TEST(NamedThread, AThreadStoppedAsItsWaitEndsIsJoinedEveryTime) {
  for (int round = 0; round < 2000; ++round) {
    DirtyFlag flag;
    NamedThread waiter("waiter", [&](StopToken stop) { flag.wait_until_set(stop); });
    if (round % 2) flag.store(true);
    waiter.request_stop();
    waiter.join();
  }
}

}  // namespace
}  // namespace orivane::core
