/*
 * Checks how unbounded and bounded channels order, close and wait. The blocking cases run one end
 * on a second thread and join it before reading its result, so no lock is needed. A wait that
 * nothing wakes shows as a join that hangs, not as a failed expectation.
 */
#include "core/channel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/manual_clock.hpp"

namespace orivane::core {
namespace {

using namespace std::chrono_literals;

TEST(Channel, DeliversInOrderAndDrainsAfterClose) {
  auto [sender, receiver] = unbounded_channel<int>();
  EXPECT_TRUE(sender.send(1));
  EXPECT_TRUE(sender.send(2));
  sender.close();
  EXPECT_FALSE(sender.send(3));
  EXPECT_EQ(sender.try_send(3), SendStatus::closed);

  EXPECT_EQ(receiver.recv(), 1);
  EXPECT_EQ(receiver.try_recv().value, 2);
  EXPECT_EQ(receiver.recv(), std::nullopt);
  EXPECT_EQ(receiver.try_recv().status, RecvStatus::closed);
  EXPECT_EQ(receiver.recv_for(1h).status, RecvStatus::closed);  // closed answers at once, without waiting
}

TEST(Channel, DroppingTheLastSenderWakesABlockedReceiver) {
  auto [sender, receiver] = unbounded_channel<std::string>();
  // Starts with a value, so the nullopt at the end can only come from recv.
  std::optional<std::string> got = "unset";
  std::thread consumer([&receiver = receiver, &got] { got = receiver.recv(); });
  {
    const Sender<std::string> copy = sender;  // one of two senders going away closes nothing
  }
  { [[maybe_unused]] auto last = std::move(sender); }
  consumer.join();
  EXPECT_EQ(got, std::nullopt);
}

TEST(Channel, DroppingTheReceiverFailsSendsAndFreesABlockedSender) {
  auto [sender, receiver] = bounded_channel<int>(1);
  EXPECT_EQ(sender.try_send(1), SendStatus::sent);
  EXPECT_EQ(sender.try_send(2), SendStatus::full);
  // Starts true, so the final false must be the result of send.
  bool second_send = true;
  std::thread producer([&sender = sender, &second_send] { second_send = sender.send(2); });  // waits: full
  { [[maybe_unused]] auto gone = std::move(receiver); }
  producer.join();
  EXPECT_FALSE(second_send);
}

TEST(Channel, BoundedSenderWaitsForRoom) {
  auto [sender, receiver] = bounded_channel<int>(1);
  std::thread producer([&sender = sender] {
    for (int value = 0; value < 50; ++value) sender.send(value);
  });
  // At most one value is queued at a time, so the 50 sends finish only as these receives make
  // room.
  for (int expected = 0; expected < 50; ++expected) EXPECT_EQ(receiver.recv(), expected);
  producer.join();
}

TEST(Channel, TimedReceiveEndsAtTheDeadlineOfItsClock) {
  ManualClock clock;
  auto [sender, receiver] = unbounded_channel<int>(clock);
  Received<int> got;
  std::thread consumer([&receiver = receiver, &got] { got = receiver.recv_for(500ms); });
  // The deadline must be taken before time moves: taken after the 499 ms step it would be 999 ms,
  // the clock would stop at 500 ms and the join would hang.
  clock.await_timed_waits(1);
  clock.advance(499ms);
  clock.advance(1ms);
  consumer.join();
  EXPECT_EQ(got.status, RecvStatus::empty);

  std::thread second([&receiver = receiver, &got] { got = receiver.recv_for(500ms); });
  clock.await_timed_waits(1);
  sender.send(7);  // a value before the deadline ends the wait without any time passing
  second.join();
  EXPECT_EQ(got.status, RecvStatus::received);
  EXPECT_EQ(got.value, 7);
  EXPECT_EQ(receiver.try_recv().status, RecvStatus::empty);
}

}  // namespace
}  // namespace orivane::core
