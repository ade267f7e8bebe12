#include "core/clock.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "core/channel.hpp"
#include "core/manual_clock.hpp"

namespace orivane::core {
namespace {

using namespace std::chrono_literals;

TEST(UnixTime, WholeUnitsSinceTheEpochAndZeroBeforeIt) {
  ManualClock clock(SystemTime{1704067200999ms});
  EXPECT_EQ(unix_seconds(clock), 1704067200U);
  EXPECT_EQ(unix_milliseconds(clock), 1704067200999U);
  clock.set_system_time(SystemTime{-1500ms});
  EXPECT_EQ(unix_seconds(clock), 0U);
  EXPECT_EQ(unix_milliseconds(clock), 0U);
}

TEST(ManualClock, AdvanceMovesSteadyAndSystemTimeTogether) {
  ManualClock clock;
  const SteadyTime steady = clock.steady_now();
  const SystemTime system = clock.system_now();
  clock.advance(2500ms);
  EXPECT_EQ(clock.steady_now() - steady, 2500ms);
  EXPECT_EQ(clock.system_now() - system, 2500ms);
}

// Regression: a waiter that a send had already woken was still counted as waiting, so the next advance could
// land before the deadline its following wait took, and that wait then never ended.
TEST(ManualClock, AwaitCountsDeadlinesTakenNotWaitersPresent) {
  ManualClock clock;
  auto [sender, receiver] = unbounded_channel<int>(clock);
  std::vector<RecvStatus> ends;
  std::thread consumer([&receiver = receiver, &ends] {
    for (int wait = 0; wait < 2; ++wait) ends.push_back(receiver.recv_for(500ms).status);
  });
  clock.await_timed_waits(1);
  clock.advance(100ms);  // wakes the waiter early; waiting again for the same deadline takes no new one
  ASSERT_TRUE(sender.send(1));
  clock.await_timed_waits(1);  // the second wait's deadline, not the first waiter still leaving
  clock.advance(500ms);
  consumer.join();
  EXPECT_EQ(ends, (std::vector<RecvStatus>{RecvStatus::received, RecvStatus::empty}));
}

TEST(ManualClock, AWaitSinceTheLastAdvanceIsOneThatSawTheTimeAsItIsNow) {
  ManualClock clock;
  auto [sender, receiver] = unbounded_channel<int>(clock);
  RecvStatus end = RecvStatus::received;
  std::thread waiter([&receiver = receiver, &end] { end = receiver.recv_for(500ms).status; });
  clock.await_wait_since_advance();
  clock.advance(499ms);  // early: the waiter goes back into its wait for the same deadline
  clock.await_wait_since_advance();
  EXPECT_EQ(end, RecvStatus::received) << "still waiting";
  clock.advance(1ms);
  waiter.join();
  EXPECT_EQ(end, RecvStatus::empty);
}

}  // namespace
}  // namespace orivane::core
