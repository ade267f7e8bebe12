#include "core/thread.hpp"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "core/manual_clock.hpp"
#include "core/spare_pool.hpp"

namespace orivane::core {
namespace {

using namespace std::chrono_literals;

TEST(NamedThread, BodySeesItsNameAndStopsWhenTheOwnerGoes) {
  ManualClock clock;
  std::string seen_name;
  WaitEnd end = WaitEnd::elapsed;
  {
    const NamedThread poller("autosave", [&](core::StopToken token) {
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
  NamedThread sleeper("sleeper", [&](core::StopToken token) { end = wait_unless_stopped(clock, token, 3s); });
  clock.await_timed_waits(1);
  clock.advance(3s);
  sleeper.join();
  EXPECT_EQ(end, WaitEnd::elapsed);
}

TEST(DetachedReader, RunsUnderItsName) {
  std::promise<std::string> seen;
  auto name = seen.get_future();
  // The promise goes with the thread, which may still be ending after the test has its answer.
  start_detached_reader("menu-replies",
                        [seen = std::move(seen)]() mutable { seen.set_value(std::string(current_thread_name())); });
  EXPECT_EQ(name.get(), "menu-replies");
}

TEST(NamedThread, KeepsTheFirst63BytesOfALongNameWithoutSplittingACharacter) {
  const struct {
    std::string name;
    std::string kept;
  } cases[] = {
      {std::string(63, 'a'), std::string(63, 'a')},
      {std::string(70, 'a'), std::string(63, 'a')},
      {std::string(62, 'a') + "\xc3\xa9z", std::string(62, 'a')},  // the 2-byte character would end at byte 64
      {std::string(61, 'a') + "\xc3\xa9z", std::string(61, 'a') + "\xc3\xa9"},
  };
  for (const auto& [name, kept] : cases) {
    std::promise<std::string> seen;
    auto answer = seen.get_future();
    NamedThread thread(name, [&seen] { seen.set_value(std::string(current_thread_name())); });
    EXPECT_EQ(answer.get(), kept) << name.size();
  }
}

TEST(SparePool, GivesBackABufferWithItsMemoryUpToItsCapacity) {
  SparePool<std::vector<int>> pool(1);
  std::vector<int> first = pool.take();
  first.reserve(1000);
  const int* memory = first.data();
  pool.give_back(std::move(first));
  pool.give_back(std::vector<int>(1, 7));  // beyond the capacity: dropped
  std::vector<int> again = pool.take();
  EXPECT_EQ(again.data(), memory);
  EXPECT_EQ(pool.take().capacity(), 0U);  // none kept: a new one
}

}  // namespace
}  // namespace orivane::core
