/*
 * Takes whole samples from one Sampler over a fixture file tree and a simulated platform, and
 * checks what is reported when a source answers, fails or is absent. Each test edits the world or
 * the tree first and then calls take(), which samples on the test's own thread.
 */
#include "sysmon/sampler.hpp"

#include <gtest/gtest.h>

#include "support/sim_world.hpp"
#include "sysmon/fixture_tree.hpp"

namespace orivane::sysmon {
namespace {

using namespace std::chrono_literals;

// Declaration order matters: the world needs the tree's paths, and the sampler needs the world's
// platform.
struct Rig {
  testing::FixtureTree tree;
  orivane::testing::SimWorld world{platform::PlatformOptions{.proc_root = tree.proc(), .sys_root = tree.sys()}};
  Sampler sampler{world.platform().system_load};
  core::SteadyTime now{};

  SysmonSample take() {
    // Each sample is taken one second after the one before, so time moves forward without a real
    // wait.
    now += 1s;
    return sampler.sample(TaskList::shown, now);
  }
};

TEST(SysmonSampler, GraphicsFiguresComeFromTheDeviceEachQueryFailingAlone) {
  Rig rig;
  rig.world.edit([](boost::json::object& state) {
    state["gpu"] = boost::json::parse(R"({"name": "Sim GPU 3080", "temperature": 61, "clock": 1710, "load": 37,
                                           "memory": {"total": 8589934592, "used": 2147483648}})");
    state["gpu_engines"] = boost::json::parse("[90, 90]");  // not read while a device answers
  });
  auto sample = rig.take();
  EXPECT_EQ(sample.gpu_name, "Sim GPU 3080");
  EXPECT_EQ(sample.gpu_temp, 61.0);
  EXPECT_EQ(sample.gpu_mhz, 1710.0);
  EXPECT_EQ(sample.gpu_usage, 37.0);
  EXPECT_EQ(sample.vram_total, 8589934592ULL);
  EXPECT_EQ(sample.vram_used, 2147483648ULL);

  rig.world.edit([](boost::json::object& state) {
    // The two failing queries blank three figures, because "memory" supplies both the total and
    // the used amount. Name and clock must survive.
    state["gpu"].as_object()["failures"] = boost::json::parse(R"(["temperature", "memory"])");
  });
  sample = rig.take();
  EXPECT_EQ(sample.gpu_name, "Sim GPU 3080");
  EXPECT_EQ(sample.gpu_temp, std::nullopt);
  EXPECT_EQ(sample.gpu_mhz, 1710.0);
  EXPECT_EQ(sample.vram_total, std::nullopt);
  EXPECT_EQ(sample.vram_used, std::nullopt);
}

TEST(SysmonSampler, WithoutADeviceTheLoadIsTheClampedSumOfThe3dEngines) {
  Rig rig;
  // 70 + 45.5 = 115.5, which is reported as 100.
  rig.world.edit([](boost::json::object& state) { state["gpu_engines"] = boost::json::parse("[70, 45.5]"); });
  auto sample = rig.take();
  EXPECT_EQ(sample.gpu_name, "");
  EXPECT_EQ(sample.gpu_usage, 100.0);
  EXPECT_EQ(sample.gpu_mhz, std::nullopt);
  EXPECT_EQ(sample.gpu_temp, std::nullopt);
  EXPECT_EQ(sample.vram_total, std::nullopt);

  // An empty engine list means that no load is known, so the figure disappears instead of reading
  // 0.
  rig.world.edit([](boost::json::object& state) { state["gpu_engines"] = boost::json::array{}; });
  EXPECT_EQ(rig.take().gpu_usage, std::nullopt);
}

TEST(SysmonSampler, ProcessesThatCannotBeReadAreCountedAndOnesThatEndedAreNot) {
  Rig rig;
  rig.tree.put("proc/90/statm", "not numbers\n");  // unreadable figures: skipped and counted
  rig.tree.put("proc/91/comm", "gone\n");          // ended before its statm was read: left out
  rig.tree.process(92, "", 50);                    // no name at all: counted
  const auto sample = rig.take();
  ASSERT_TRUE(sample.processes.has_value());
  // The three listed are the tree's own processes 1, 42 and 77. Pids 90 and 92 make up the skipped
  // count, and 91 appears in neither number.
  EXPECT_EQ(sample.processes->size(), 3U);
  EXPECT_EQ(sample.processes_skipped, 2U);
}

}  // namespace
}  // namespace orivane::sysmon
