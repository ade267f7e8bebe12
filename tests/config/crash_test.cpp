// A save killed at any moment leaves config.json holding one complete configuration: the old or the new.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "config/json_form.hpp"
#include "config/save.hpp"
#include "core/env.hpp"
#include "crash_state.hpp"
#include "support/sim_world.hpp"

namespace orivane::config {
namespace {

// ORIVANE_CRASH_ROUNDS sets the number of rounds of a longer run (each round kills one save per slot).
int crash_rounds() {
  const auto text = core::env_var("CRASH_ROUNDS");
  const int rounds = text ? std::atoi(text->c_str()) : 0;
  return rounds > 0 ? rounds : 25;
}

// Each slot is one data folder with one saver at a time; the slots run side by side because a process start
// costs far more than a save. A save takes tens of milliseconds (two flushes), so most kills land inside one.
TEST(ConfigCrash, KilledSavesAlwaysLeaveOneCompleteConfiguration) {
  constexpr int slots = 8;
  const int rounds = crash_rounds();  // 25 rounds: 200 kills
  orivane::testing::SimWorld world({.self_executable = CONFIG_CRASH_SAVER});
  platform::Platform& platform = world.platform();
  std::vector<std::filesystem::path> host_dirs;
  std::vector<std::string> data_dirs;
  for (int slot = 0; slot < slots; ++slot) {
    host_dirs.push_back(world.root() / ("data" + std::to_string(slot)));
    data_dirs.push_back(platform.files.from_outside(host_dirs.back().string()));
    ASSERT_TRUE(save_config(platform.files, config::testing::crash_state(0), data_dirs.back()).ok());
  }

  std::mt19937 random(20240101);
  std::uniform_int_distribution<int> delay_us(0, 100000);
  int newer_states = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::unique_ptr<platform::ChildProcess>> savers;
    for (int slot = 0; slot < slots; ++slot) {
      auto saver = platform.processes.spawn_self(
          {world.root().string(), host_dirs[slot].string(), std::to_string(delay_us(random))});
      ASSERT_TRUE(saver.ok()) << saver.error().message;
      savers.push_back(std::move(*saver));
    }
    for (int slot = 0; slot < slots; ++slot) {
      ASSERT_EQ(savers[slot]->wait_exit(std::chrono::seconds{20}), 128 + 9) << "round " << round;  // SIGKILL
      const auto bytes = platform.files.read_file(core::winpath::join(data_dirs[slot], "config.json"));
      ASSERT_TRUE(bytes.ok()) << "round " << round << ": " << bytes.error().message;
      const auto stored = parse_config(*bytes);
      ASSERT_TRUE(stored.ok()) << "round " << round << ": " << stored.error().message;
      const int state = config::testing::crash_state_number(*stored);
      ASSERT_GE(state, 0) << "round " << round;
      EXPECT_EQ(*stored, config::testing::crash_state(state)) << "round " << round;
      if (state > 0) ++newer_states;
    }
  }
  EXPECT_GT(newer_states, 0);  // the savers did get to write
}

}  // namespace
}  // namespace orivane::config
