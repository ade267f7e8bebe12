#include "core/bounded_call.hpp"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/manual_clock.hpp"
#include "core/thread.hpp"

namespace orivane::core {
namespace {

using namespace std::chrono_literals;

TEST(RunWithin, CallsThatReturnAreJoinedWithTheirWorkDoneUnderTheirName) {
  ManualClock clock;
  std::vector<std::string> seen(2);
  const auto left = run_within(
      "quit-steps", 3s,
      {{"first", [&] { seen[0] = current_thread_name(); }}, {"second", [&] { seen[1] = current_thread_name(); }}},
      clock);
  EXPECT_TRUE(left.empty());
  // Read without a lock: the joins ordered the writes.
  EXPECT_EQ(seen, (std::vector<std::string>{"quit-steps", "quit-steps"}));
}

// A call that never returns on its own is left at the limit, not before, and goes on alone; the one beside it that
// returned is not named. (It returns once the wait began, and the wait has seen it once it waits again: returned at
// once, it could still be on its way out when the test moved the clock to the limit.)
TEST(RunWithin, ACallThatHangsIsLeftAtTheLimitAndGoesOnAlone) {
  ManualClock clock;
  std::promise<void> let_return;
  auto release = std::make_shared<std::promise<void>>();
  auto went_on = std::make_shared<std::promise<void>>();
  auto waited = std::async(std::launch::async,
                           [&, may_return = let_return.get_future().share(), released = release->get_future().share()] {
                             return run_within("quit-steps", 3s,
                                               {{"returns", [may_return] { may_return.wait(); }},
                                                {"hangs",
                                                 [released, went_on] {
                                                   released.wait();
                                                   went_on->set_value();
                                                 }}},
                                               clock);
                           });
  clock.await_timed_waits(1);
  const std::size_t waits = clock.waits_entered();
  let_return.set_value();
  clock.await_waits_entered(waits + 1);
  clock.advance(3s - 1ms);
  clock.await_wait_since_advance();
  EXPECT_EQ(waited.wait_for(0s), std::future_status::timeout) << "left before its limit";
  clock.advance(1ms);
  EXPECT_EQ(waited.get(), std::vector<std::string>{"hangs"});
  release->set_value();
  went_on->get_future().wait();
}

}  // namespace
}  // namespace orivane::core
