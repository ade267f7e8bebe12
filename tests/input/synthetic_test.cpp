#include "input/synthetic.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "core/manual_clock.hpp"
#include "core/stop.hpp"
#include "core/thread.hpp"
#include "input/keys.hpp"
#include "support/sim_world.hpp"

namespace orivane::input {
namespace {

namespace json = boost::json;

json::array sent_batches(orivane::testing::SimWorld& sim) {
  const auto state = sim.state();
  const auto* input = state.if_contains("input");
  return input != nullptr && input->as_object().contains("sent") ? input->at("sent").as_array() : json::array{};
}

TEST(Synthetic, CtrlAltTabGoesOutSixtyMillisecondsLaterAsOneMarkedBatch) {
  orivane::testing::SimWorld sim;
  core::ManualClock clock;
  core::NamedThread request("request",
                            [&](core::StopToken stop) { send_ctrl_alt_tab(sim.platform().input, clock, stop); });
  clock.await_timed_waits(1);
  clock.advance(std::chrono::milliseconds(59));
  EXPECT_TRUE(sent_batches(sim).empty());
  clock.advance(std::chrono::milliseconds(1));
  request.join();

  const auto batches = sent_batches(sim);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].at("extra").to_number<std::uint64_t>(), input_marker);
  const auto queue = sim.state().at("input").at("queue").as_array();
  ASSERT_EQ(queue.size(), 6u);
  const std::pair<int, bool> expected[] = {{17, false}, {18, false}, {9, false}, {9, true}, {18, true}, {17, true}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(queue[i].at("key").to_number<int>(), expected[i].first) << i;
    EXPECT_EQ(queue[i].at("up").as_bool(), expected[i].second) << i;
    EXPECT_EQ(queue[i].at("extra").to_number<std::uint64_t>(), input_marker) << i;
  }
}

TEST(Synthetic, AStopBeforeTheDelaySendsNothing) {
  orivane::testing::SimWorld sim;
  core::ManualClock clock;
  core::NamedThread request("request",
                            [&](core::StopToken stop) { send_ctrl_alt_tab(sim.platform().input, clock, stop); });
  clock.await_timed_waits(1);
  request.request_stop();
  request.join();
  EXPECT_TRUE(sent_batches(sim).empty());
}

}  // namespace
}  // namespace orivane::input
