#include "input/space_hotkeys.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "core/clock.hpp"

namespace orivane::input {
namespace {

TEST(SpaceWorker, RunsSwitchesOneAtATimeInPressOrder) {
  std::mutex lock;
  std::condition_variable done;
  std::vector<int> switched;
  std::atomic<bool> running{false};
  std::atomic<bool> overlapped{false};
  {
    SpaceSwitchWorker worker([&](int index) {
      if (running.exchange(true)) overlapped = true;
      struct Leave {
        std::atomic<bool>& running;
        ~Leave() { running = false; }
      } leave{running};
      if (index == 4) throw std::runtime_error("no such space");  // a failing switch is not fatal
      std::lock_guard guard(lock);
      switched.push_back(index);
      done.notify_all();
    });
    for (const int index : {2, 3, 4, 9, 1}) worker.request(index);
    std::unique_lock guard(lock);
    done.wait(guard, [&] { return switched.size() == 4; });
  }
  EXPECT_EQ(switched, (std::vector<int>{2, 3, 9, 1}));
  EXPECT_FALSE(overlapped);
}

TEST(SpaceHotkeys, TakenLineNamesTheIds) {
  EXPECT_EQ(taken_space_hotkeys_line({3, 7}), "spaces: Ctrl+Alt+[3, 7] 已被其他程序占用");
  EXPECT_EQ(taken_space_hotkeys_line({3}), "spaces: Ctrl+Alt+[3] 已被其他程序占用");
}

}  // namespace
}  // namespace orivane::input
