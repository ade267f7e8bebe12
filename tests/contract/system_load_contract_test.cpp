#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "contract/contract_world.hpp"
#include "core/text.hpp"
#include "support/eventually.hpp"

namespace orivane::contract {
namespace {

TEST(SystemLoadContract, MemoryAndTheProcessListDescribeThisMachine) {
  ContractWorld world;
  const auto probe = world.platform().system_load.open();
  ASSERT_NE(probe, nullptr);

  const auto memory = probe->memory();
  ASSERT_TRUE(memory) << memory.error().message;
  EXPECT_GT(memory->total, 0U);
  EXPECT_LE(memory->available, memory->total);

  const auto scan = probe->processes();
  ASSERT_TRUE(scan) << scan.error().message;
  const std::uint32_t own = world.platform().processes.own_process_id();
  const auto self = std::find_if(scan->processes.begin(), scan->processes.end(),
                                 [own](const platform::ProcessMemory& process) { return process.pid == own; });
  ASSERT_NE(self, scan->processes.end()) << "the running test is not in the process list";
  EXPECT_GT(self->working_set, 0U);
  EXPECT_LT(self->working_set, memory->total);
  EXPECT_TRUE(std::all_of(scan->processes.begin(), scan->processes.end(),
                          [](const platform::ProcessMemory& process) { return !process.name.empty(); }));
}

TEST(SystemLoadContract, ProcessorFiguresStayInTheirRanges) {
  ContractWorld world;
  const auto probe = world.platform().system_load.open();
  for (int pass = 0; pass < 2; ++pass) {
    probe->collect();
    if (const auto load = probe->processor_load()) {
      EXPECT_GE(*load, 0.0);
      EXPECT_LE(*load, 100.0 + 1e-6);
    }
    if (const auto performance = probe->processor_performance()) {
      EXPECT_GT(*performance, 0.0);
    }
    for (const double kelvin : probe->thermal_zones_kelvin()) EXPECT_TRUE(std::isfinite(kelvin));
  }

  EXPECT_FALSE(probe->processor().name.empty());
  EXPECT_EQ(probe->processor().name, core::trim(probe->processor().name));
  ASSERT_TRUE(probe->processor().base_mhz.has_value());
  EXPECT_GT(*probe->processor().base_mhz, 0U);

  ASSERT_TRUE(probe->has_counters());
  // A load compares two readings of the system's own counters, which only move as real time passes.
  std::optional<double> load;
  testing_support::eventually([&] {
    probe->collect();
    load = probe->processor_load();
    return load.has_value();
  });
  ASSERT_TRUE(load.has_value());
  EXPECT_GE(*load, 0.0);
  EXPECT_LE(*load, 100.0 + 1e-6);
}

TEST(ShellContract, TheUserNotificationStateIsOneOfTheSystems) {
  ContractWorld world;
  const auto state = world.platform().shell.user_notification_state();
  ASSERT_TRUE(state) << state.error().message;
  EXPECT_GE(*state, 1U);
  EXPECT_LE(*state, 7U);
}

}  // namespace
}  // namespace orivane::contract
