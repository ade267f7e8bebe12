#include "core/timer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/channel.hpp"
#include "core/manual_clock.hpp"

namespace orivane::core {
namespace {

using namespace std::chrono_literals;

// Every task reports its name; a task scheduled with no delay marks how far the service has got, since
// tasks run in deadline order.
class TimerServiceTest : public testing::Test {
 protected:
  void schedule(std::chrono::milliseconds delay, std::string name) {
    m_timers.schedule_after(delay, [this, name] { m_sender.send(name); });
  }
  std::vector<std::string> run_due_tasks() {
    schedule(0ms, "mark");
    std::vector<std::string> ran;
    for (auto name = m_receiver.recv(); name && *name != "mark"; name = m_receiver.recv()) ran.push_back(*name);
    return ran;
  }

  ManualClock m_clock;
  std::pair<Sender<std::string>, Receiver<std::string>> m_channel = unbounded_channel<std::string>();
  Sender<std::string>& m_sender = m_channel.first;
  Receiver<std::string>& m_receiver = m_channel.second;
  TimerService m_timers{m_clock};
};

TEST_F(TimerServiceTest, RunsTasksWhenTheirDelayHasPassedInDeadlineOrder) {
  schedule(200ms, "late");
  schedule(100ms, "early");
  schedule(100ms, "early-second");
  EXPECT_EQ(run_due_tasks(), std::vector<std::string>{});

  m_clock.advance(99ms);
  EXPECT_EQ(run_due_tasks(), std::vector<std::string>{});
  m_clock.advance(1ms);
  EXPECT_EQ(run_due_tasks(), (std::vector<std::string>{"early", "early-second"}));
  m_clock.advance(100ms);
  EXPECT_EQ(run_due_tasks(), std::vector<std::string>{"late"});
}

TEST_F(TimerServiceTest, WakesAWaitingThreadWhenTheClockReachesTheDeadline) {
  schedule(1s, "due");
  m_clock.await_timed_waits(1);
  m_clock.advance(1s);
  EXPECT_EQ(m_receiver.recv(), "due");
}

TEST_F(TimerServiceTest, CancelledTaskNeverRuns) {
  const auto id = m_timers.schedule_after(50ms, [this] { m_sender.send("cancelled"); });
  schedule(50ms, "kept");
  EXPECT_TRUE(m_timers.cancel(id));
  EXPECT_FALSE(m_timers.cancel(id));
  m_clock.advance(50ms);
  EXPECT_EQ(run_due_tasks(), std::vector<std::string>{"kept"});
}

TEST_F(TimerServiceTest, StopDropsWaitingTasks) {
  schedule(10ms, "dropped");
  m_timers.stop();
  schedule(0ms, "after-stop");
  m_clock.advance(1s);
  m_sender.close();
  EXPECT_EQ(m_receiver.recv(), std::nullopt);
}

}  // namespace
}  // namespace orivane::core
