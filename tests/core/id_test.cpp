/*
 * Checks the form of the ids from new_id and that they stay distinct across threads. The counter
 * carries on from call to call, whatever the prefix or time, so its values are compared with the
 * first one read.
 */
#include "core/id.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <thread>
#include <vector>

#include "core/manual_clock.hpp"

namespace orivane::core {
namespace {

// No separator divides time from counter, so the caller passes the exact milliseconds; whatever
// follows them is parsed as hex.
std::uint32_t counter_after(const std::string& id, const std::string& prefix_and_time) {
  EXPECT_TRUE(id.starts_with(prefix_and_time)) << id;
  const std::string counter = id.substr(prefix_and_time.size());
  EXPECT_FALSE(counter.empty());
  EXPECT_EQ(counter.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  std::uint32_t value = 0;
  std::from_chars(counter.data(), counter.data() + counter.size(), value, 16);
  return value;
}

TEST(NewId, PrefixHyphenMillisecondsThenHexCounter) {
  ManualClock clock(SystemTime{std::chrono::milliseconds{1704067200123}});
  const std::string first = new_id("fence", clock);
  const std::string second = new_id("fence", clock);
  const std::uint32_t counter = counter_after(first, "fence-1704067200123");
  EXPECT_EQ(counter_after(second, "fence-1704067200123"), counter + 1);
  EXPECT_NE(first, second);

  clock.set_system_time(SystemTime{std::chrono::milliseconds{-5}});
  EXPECT_EQ(counter_after(new_id("pin", clock), "pin-0"), counter + 2);  // before 1970 the time reads 0
}

TEST(NewId, UniqueAcrossThreads) {
  // Ids made in the same millisecond differ only by counter. Each thread fills its own vector, and
  // one duplicate would leave the set below 4 * 2000 = 8000.
  constexpr int per_thread = 2000;
  std::vector<std::vector<std::string>> made(4);
  std::vector<std::thread> threads;
  for (auto& ids : made) {
    threads.emplace_back([&ids] {
      for (int i = 0; i < per_thread; ++i) ids.push_back(new_id("status"));
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::string> unique;
  for (const auto& ids : made) unique.insert(ids.begin(), ids.end());
  EXPECT_EQ(unique.size(), made.size() * per_thread);
}

}  // namespace
}  // namespace orivane::core
