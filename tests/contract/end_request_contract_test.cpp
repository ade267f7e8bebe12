// The system's request that this process end: the session's end on Windows, SIGTERM on Linux.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "contract/contract_world.hpp"
#include "platform/types.hpp"

namespace orivane::contract {
namespace {

using namespace std::chrono_literals;

class EndCount {
 public:
  void add() {
    std::lock_guard guard(m_lock);
    ++m_count;
    m_changed.notify_all();
  }
  bool wait_for(int count) {
    std::unique_lock guard(m_lock);
    return m_changed.wait_for(guard, 10s, [&] { return m_count == count; });
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  int m_count = 0;
};

TEST(EndRequestContract, TheRequestRunsTheShutdownAndOneWatchIsHeldAtATime) {
  CONTRACT_REQUIRE(Capability::own_windows);
  ContractWorld world;
  auto& processes = world.platform().processes;
  EndCount ends;
  auto watch = processes.watch_end_request([&] { ends.add(); });
  ASSERT_TRUE(watch) << watch.error().message;
  const auto second = processes.watch_end_request([] {});
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().code, platform::error_code::already_exists);

  ASSERT_TRUE(ContractWorld::request_end());
  EXPECT_TRUE(ends.wait_for(1));

  // Once dropped, the watch can be taken again, and the request reaches the new one.
  watch->reset();
  EndCount again;
  auto renewed = processes.watch_end_request([&] { again.add(); });
  ASSERT_TRUE(renewed) << renewed.error().message;
  ASSERT_TRUE(ContractWorld::request_end());
  EXPECT_TRUE(again.wait_for(1));
  EXPECT_TRUE(ends.wait_for(1));
}

}  // namespace
}  // namespace orivane::contract
