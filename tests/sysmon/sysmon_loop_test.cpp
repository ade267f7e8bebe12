#include "sysmon/sysmon_loop.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/manual_clock.hpp"
#include "core/parker.hpp"
#include "support/sim_world.hpp"
#include "sysmon/figures.hpp"
#include "sysmon/fixture_tree.hpp"

namespace orivane::sysmon {
namespace {

using namespace std::chrono_literals;

// Counts the set-ups, so a test sees that nothing is opened while the card is off.
class CountingLoad final : public platform::SystemLoad {
 public:
  explicit CountingLoad(platform::SystemLoad& inner) : m_inner(inner) {}
  std::unique_ptr<platform::LoadProbe> open() override {
    ++opened;
    return m_inner.open();
  }
  std::atomic<int> opened{0};

 private:
  platform::SystemLoad& m_inner;
};

// The loop on a manual clock over the fixture tree, with the application's side played by the test.
class LoopRig {
 public:
  LoopRig()
      : m_world(platform::PlatformOptions{.proc_root = m_tree.proc(), .sys_root = m_tree.sys()}),
        m_load(m_world.platform().system_load) {}
  ~LoopRig() { stop(); }

  void start() {
    m_thread = start_sysmon_thread(SysmonHost{
        .card_present = card_present,
        .read_settings =
            [this] {
              std::lock_guard guard(m_mutex);
              return settings;
            },
        .emit =
            [this](boost::json::value sample) {
              std::lock_guard guard(m_mutex);
              m_samples.push_back(std::move(sample));
              m_arrived.notify_all();
            },
        .shell = m_world.platform().shell,
        .load = m_load,
        .clock = clock,
        .wake = wake,
    });
  }
  void stop() {
    m_thread.request_stop();
    m_thread.join();
  }

  void set(TaskList tasks, std::uint64_t stored_interval_ms) {
    config::Settings stored;
    stored.sysmon_interval_ms = stored_interval_ms;
    std::lock_guard guard(m_mutex);
    settings = {tasks, sampling_interval(stored)};
  }
  void switch_card_on() {
    card_present = true;
    wake.unpark();
  }

  // Waits (in real time, generously) for the n-th sample and returns it.
  boost::json::object sample(std::size_t n) {
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, 20s, [&] { return m_samples.size() >= n; })) {
      ADD_FAILURE() << "sample " << n << " never came";
      return {};
    }
    return m_samples[n - 1].as_object();
  }
  std::size_t samples() {
    std::lock_guard guard(m_mutex);
    return m_samples.size();
  }
  // Lets the thread settle into its next timed wait, so the count it leaves is final for now.
  void settle() { clock.await_wait_since_advance(); }

  testing::FixtureTree& tree() { return m_tree; }
  orivane::testing::SimWorld& world() { return m_world; }
  int set_ups() const { return m_load.opened; }

  core::ManualClock clock;
  core::Parker wake;
  std::atomic<bool> card_present{false};
  SysmonSettings settings{TaskList::shown, 1000ms};

 private:
  testing::FixtureTree m_tree;
  orivane::testing::SimWorld m_world;
  CountingLoad m_load;
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<boost::json::value> m_samples;
  core::NamedThread m_thread;
};

std::vector<std::int64_t> pids_of(const boost::json::object& sample) {
  std::vector<std::int64_t> pids;
  for (const auto& entry : sample.at("processes").as_array()) pids.push_back(entry.at("pid").to_number<std::int64_t>());
  return pids;
}

TEST(SysmonLoop, NothingIsOpenedOrSentWithoutACardAndSwitchingItOnSamplesAtOnce) {
  LoopRig rig;
  rig.start();
  for (int look = 0; look < 3; ++look) {
    rig.settle();
    rig.clock.advance(idle_look);
  }
  rig.settle();
  EXPECT_EQ(rig.samples(), 0U);
  EXPECT_EQ(rig.set_ups(), 0);

  rig.switch_card_on();  // no clock movement: the wake alone must bring the first sample
  const auto first = rig.sample(1);
  EXPECT_EQ(rig.set_ups(), 1);
  EXPECT_EQ(first.at("cpuName"), "Fixture(R) Core(TM) i7-1234 CPU @ 2.40GHz");
  EXPECT_EQ(first.at("cpuMhz").to_number<double>(), 2400.0);  // no cpufreq in the tree: the base clock
  EXPECT_EQ(first.at("cpuTemp").to_number<double>(), 45.0);
  EXPECT_EQ(first.at("memTotal").to_number<std::uint64_t>(), 16384000ULL * 1024);
  EXPECT_EQ(first.at("memUsed").to_number<std::uint64_t>(), (16384000ULL - 4096000ULL) * 1024);
  EXPECT_EQ(pids_of(first), (std::vector<std::int64_t>{77, 42, 1}));
  const auto memory = [&](std::size_t row) {
    return first.at("processes").at(row).at("memory").to_number<std::uint64_t>();
  };
  EXPECT_EQ(memory(0), 90 * memory(2));  // resident pages times the page size: 9000 and 100 pages
  EXPECT_EQ(first.at("gpuName"), "");
  EXPECT_TRUE(first.at("gpuUsage").is_null());

  // A wake that lands while the thread samples is kept: the next park ends at once.
  rig.wake.unpark();
  rig.sample(2);
  EXPECT_EQ(rig.set_ups(), 1);  // the set-up is never repeated
}

TEST(SysmonLoop, AStoredIntervalOfZeroWaitsHalfASecondAndTheTaskListRenewsEveryTwoSeconds) {
  LoopRig rig;
  rig.set(TaskList::shown, 0);
  rig.card_present = true;
  rig.start();
  EXPECT_EQ(pids_of(rig.sample(1)), (std::vector<std::int64_t>{77, 42, 1}));
  rig.tree().process(500, "compiler", 20000);
  rig.tree().put("proc/stat", "cpu  250 0 250 900 0 0 0 0 0 0\n");  // 300 busy of 400 ticks since the last reading

  rig.settle();
  rig.clock.advance(499ms);
  rig.settle();
  EXPECT_EQ(rig.samples(), 1U) << "the loop must not spin on an interval of 0";
  rig.clock.advance(1ms);
  const auto second = rig.sample(2);
  EXPECT_EQ(second.at("cpuUsage").to_number<double>(), 75.0);
  EXPECT_EQ(pids_of(second), (std::vector<std::int64_t>{77, 42, 1})) << "the scan is 0.5 s old";

  for (std::size_t n = 3; n <= 4; ++n) {
    rig.settle();
    rig.clock.advance(500ms);
    EXPECT_EQ(pids_of(rig.sample(n)), (std::vector<std::int64_t>{77, 42, 1})) << n;
  }
  rig.settle();
  rig.clock.advance(500ms);  // 2 s after the first scan
  EXPECT_EQ(pids_of(rig.sample(5)), (std::vector<std::int64_t>{500, 77, 42, 1}));
}

TEST(SysmonLoop, TaskListOffGivesNullProcessesAndAFullScreenProgramPausesSampling) {
  LoopRig rig;
  rig.set(TaskList::hidden, 1000);  // showDesktopStatus off while the flag is still set
  rig.card_present = true;
  rig.tree().put("proc/17/statm", "garbage\n");  // would count as skipped if a scan ran
  rig.start();
  const auto first = rig.sample(1);
  EXPECT_TRUE(first.at("processes").is_null());
  EXPECT_EQ(first.at("processesSkipped").to_number<int>(), 0);

  rig.world().edit([](boost::json::object& state) { state["notification_state"] = 3; });
  rig.settle();
  rig.clock.advance(1s);  // the pass after the interval finds the full-screen program
  for (int look = 0; look < 2; ++look) {
    rig.settle();
    rig.clock.advance(paused_look);
  }
  rig.settle();
  EXPECT_EQ(rig.samples(), 1U);

  rig.world().edit([](boost::json::object& state) { state["notification_state"] = 5; });
  rig.set(TaskList::shown, 1000);
  rig.clock.advance(paused_look);
  const auto resumed = rig.sample(2);
  EXPECT_EQ(resumed.at("processesSkipped").to_number<int>(), 1);
}

TEST(SysmonLoop, MissingAndMalformedFilesBlankOnlyTheirOwnFigures) {
  LoopRig rig;
  rig.tree().remove("proc/cpuinfo");
  rig.tree().put("proc/meminfo", "MemTotal: lots\n");
  rig.tree().remove("sys/class/thermal");
  rig.card_present = true;
  rig.start();
  const auto sample = rig.sample(1);
  EXPECT_EQ(sample.at("cpuName"), "");
  EXPECT_EQ(sample.at("cpuMhz").to_number<double>(), 0.0);
  EXPECT_TRUE(sample.at("cpuTemp").is_null());
  EXPECT_EQ(sample.at("memTotal").to_number<int>(), 0);
  EXPECT_EQ(sample.at("memUsed").to_number<int>(), 0);
  EXPECT_EQ(pids_of(sample).size(), 3U);
}

}  // namespace
}  // namespace orivane::sysmon
