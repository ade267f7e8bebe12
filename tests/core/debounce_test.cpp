#include "core/debounce.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>

#include "core/manual_clock.hpp"

namespace orivane::core {
namespace {

using namespace std::chrono_literals;

class DebounceTest : public testing::Test {
 protected:
  // How many actions have run once the timer thread has done everything due by now: tasks run in deadline
  // order, so when a task scheduled for now has run, every task due before it has too.
  int actions_now() {
    std::promise<void> reached;
    m_timers.schedule_after(0ms, [&reached] { reached.set_value(); });
    reached.get_future().wait();
    return m_actions;
  }

  ManualClock m_clock;
  TimerService m_timers{m_clock};
  std::atomic<int> m_actions{0};
  std::optional<Debounce> m_debounce{std::in_place, m_timers, 600ms, [this] { ++m_actions; }};
};

TEST_F(DebounceTest, OneActionAQuietPeriodAfterTheLastSignal) {
  for (int signal = 0; signal < 5; ++signal) m_debounce->signal();
  m_clock.advance(599ms);
  EXPECT_EQ(actions_now(), 0);
  m_clock.advance(1ms);
  EXPECT_EQ(actions_now(), 1);

  // A signal within the quiet period starts it again.
  m_debounce->signal();
  m_clock.advance(500ms);
  m_debounce->signal();
  m_clock.advance(500ms);
  EXPECT_EQ(actions_now(), 1);
  m_clock.advance(99ms);
  EXPECT_EQ(actions_now(), 1);
  m_clock.advance(1ms);
  EXPECT_EQ(actions_now(), 2);
  m_clock.advance(1h);
  EXPECT_EQ(actions_now(), 2);
}

TEST_F(DebounceTest, NothingRunsAfterCancelOrOnceTheDebounceIsGone) {
  m_debounce->signal();
  m_debounce->cancel();
  m_clock.advance(600ms);
  EXPECT_EQ(actions_now(), 0);

  m_debounce->signal();
  m_debounce.reset();
  m_clock.advance(600ms);
  EXPECT_EQ(actions_now(), 0);
}

}  // namespace
}  // namespace orivane::core
