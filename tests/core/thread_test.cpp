#include "core/thread.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/manual_clock.hpp"

namespace orivane::core {
namespace {

using namespace std::chrono_literals;

TEST(NamedThread, BodySeesItsNameAndStopsWhenTheOwnerGoes) {
  ManualClock clock;
  std::string seen_name;
  WaitEnd end = WaitEnd::elapsed;
  {
    const NamedThread poller("autosave", [&](std::stop_token token) {
      seen_name = current_thread_name();
      while ((end = wait_unless_stopped(clock, token, 1500ms)) == WaitEnd::elapsed) {
      }
    });
    EXPECT_EQ(poller.name(), "autosave");
    clock.await_timed_waits(1);
  }  // destroying the thread asks it to stop and joins it
  EXPECT_EQ(seen_name, "autosave");
  EXPECT_EQ(end, WaitEnd::stop_requested);
  EXPECT_EQ(current_thread_name(), "");
}

TEST(NamedThread, WaitEndsWhenThePeriodElapses) {
  ManualClock clock;
  WaitEnd end = WaitEnd::stop_requested;
  NamedThread sleeper("sleeper", [&](std::stop_token token) { end = wait_unless_stopped(clock, token, 3s); });
  clock.await_timed_waits(1);
  clock.advance(3s);
  sleeper.join();
  EXPECT_EQ(end, WaitEnd::elapsed);
}

}  // namespace
}  // namespace orivane::core
