#include "core/parker.hpp"

#include <gtest/gtest.h>

#include "core/manual_clock.hpp"
#include "core/thread.hpp"

namespace orivane::core {
namespace {

using namespace std::chrono_literals;

// Guards the lost wake-up: a wake given before the park must end that park at once, not after its period.
TEST(Parker, WakeBeforeTheParkEndsItAtOnceAndIsTakenOnce) {
  ManualClock clock;
  Parker parker;
  parker.unpark();
  parker.unpark();  // tokens do not add up
  EXPECT_EQ(parker.park(clock, {}, 5s), ParkEnd::woken);
  ParkEnd second = ParkEnd::woken;
  NamedThread waiter("waiter", [&](core::StopToken stop) { second = parker.park(clock, stop, 5s); });
  clock.await_timed_waits(1);
  clock.advance(5s);
  waiter.join();
  EXPECT_EQ(second, ParkEnd::elapsed);
}

TEST(Parker, WakeAndStopEndAParkThatAlreadyWaits) {
  ManualClock clock;
  Parker parker;
  ParkEnd woken = ParkEnd::elapsed;
  NamedThread first("first", [&](core::StopToken stop) { woken = parker.park(clock, stop, 1h); });
  clock.await_timed_waits(1);
  parker.unpark();
  first.join();
  EXPECT_EQ(woken, ParkEnd::woken);

  ParkEnd stopped = ParkEnd::elapsed;
  NamedThread second("second", [&](core::StopToken stop) { stopped = parker.park(clock, stop, 1h); });
  clock.await_timed_waits(1);
  second.request_stop();
  second.join();
  EXPECT_EQ(stopped, ParkEnd::stop_requested);
}

}  // namespace
}  // namespace orivane::core
