#include "core/clock.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orivane::core
