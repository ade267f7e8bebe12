#include <gtest/gtest.h>

#include "input/hook_environment.hpp"
#include "input/signals.hpp"

namespace orivane::input {
namespace {

TEST(SignalSlot, AbsentUntilSetThenTheFirstSenderStays) {
  SignalSlot<PieSignal> slot;
  EXPECT_EQ(try_send_through(slot, PieSignal{PieCancel{}}), SendResult::absent);

  auto [first, first_end] = core::bounded_channel<PieSignal>(1);
  auto [second, second_end] = core::bounded_channel<PieSignal>(1);
  EXPECT_TRUE(slot.set(std::move(first)));
  EXPECT_FALSE(slot.set(std::move(second)));  // dropped: its channel is closed now
  EXPECT_EQ(second_end.try_recv().status, core::RecvStatus::closed);

  EXPECT_EQ(try_send_through(slot, PieSignal{PieRelease{}}), SendResult::sent);
  EXPECT_EQ(try_send_through(slot, PieSignal{PieCancel{}}), SendResult::full);  // never waits
  EXPECT_EQ(first_end.try_recv().value, PieSignal{PieRelease{}});
  first_end.close();
  EXPECT_EQ(try_send_through(slot, PieSignal{PieCancel{}}), SendResult::closed);
}

}  // namespace
}  // namespace orivane::input
