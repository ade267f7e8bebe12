// Files a user (or a broken disk) can hand the program: each has one outcome, and nothing is lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "config/json_form.hpp"
#include "running_app.hpp"
#include "support/run_program.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

std::string random_bytes(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (auto& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Starts the program on `data` until it is ready, ends it by SIGTERM and returns the configuration it saved.
config::Config run_until_saved(const std::filesystem::path& data) {
  testing::SimWorld sim;
  const TempFolder scratch;
  RunningApp app(sim.root(), data, scratch);
  EXPECT_TRUE(app.open_settings_when_ready()["ok"].as_bool());
  app.terminate();
  app.wait_for_line("orivane: exit 0");
  auto saved = config::parse_config(read_text_file(data / "config.json"));
  EXPECT_TRUE(saved) << saved.error().message;
  return saved ? *saved : config::Config{};
}

// A config.json that is not a configuration is set aside byte for byte as config.json.bad-<seconds>, and the
// program starts as on a fresh data folder and saves a readable file at its end.
TEST(HostileFiles, AnUnreadableConfigIsSetAsideAndTheProgramStartsOnDefaults) {
  const TempFolder fresh_data;
  const config::Config fresh = run_until_saved(fresh_data.path());
  const std::vector<std::pair<std::string, std::string>> cases{
      {"random bytes", random_bytes(4 << 20)},
      {"nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']')},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const TempFolder data;
    std::ofstream(data / "config.json", std::ios::binary) << bytes;
    const config::Config saved = run_until_saved(data.path());

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
      if (entry.path().filename().string().starts_with("config.json.bad-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(read_text_file(aside[0]) == bytes) << "the set-aside copy differs from the file it replaces";
    EXPECT_TRUE(saved.settings == fresh.settings);
    EXPECT_EQ(saved.fences.size(), fresh.fences.size());
  }
}

TEST(HostileFiles, AGarbageWorldFileStopsTheSimulatedStartWithAClearMessage) {
  const TempFolder world;
  std::ofstream(world / "world.json") << random_bytes(4096);
  const TempFolder data;
  const auto run = testing_support::run_program(
      "/usr/bin/env",
      {"ORIVANE_SIM_ROOT=" + world.path().string(), "ORIVANE_DATA_DIR=" + data.path().string(), ORIVANE_EXE});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE((run.standard_output + run.standard_error).find("world.json"), std::string::npos)
      << run.standard_output << run.standard_error;
}

}  // namespace
}  // namespace orivane
