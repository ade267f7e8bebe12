// Helper modes and the person's questions seen from outside: what the program writes and its exit code. Starts
// that build the desktop application are covered by the mode selection table, since that application keeps running.
#include <gtest/gtest.h>

#include <filesystem>

#include "program/program_texts.hpp"
#include "support/eventually.hpp"
#include "support/run_program.hpp"

namespace orivane::program {
namespace {

using testing_support::run_program;
using testing_support::TempFolder;

// A process id no process has: far above any system's limit.
constexpr const char* kNoSuchProcess = "4294967295";

struct HelperCase {
  std::vector<std::string> arguments;
  std::string standard_error;
};

TEST(ProgramEntry, TaskbarGuardReportsUnusableArgumentsAndExitsWithOne) {
  const std::vector<HelperCase> cases = {
      {{"--taskbar-guard"}, "Taskbar guard: invalid parent\n"},
      {{"--taskbar-guard", "a", "r.json"}, "Taskbar guard: invalid parent\n"},
      {{"--taskbar-guard", "-1", "r.json"}, "Taskbar guard: invalid parent\n"},
      {{"--taskbar-guard", "+", "r.json"}, "Taskbar guard: invalid parent\n"},
      {{"--taskbar-guard", "4294967296", "r.json"}, "Taskbar guard: invalid parent\n"},
      {{"--taskbar-guard", "+12"}, "Taskbar guard: missing recovery path\n"},
  };
  for (const auto& [arguments, standard_error] : cases) {
    const auto run = run_program(ORIVANE_EXE, arguments);
    EXPECT_EQ(run.exit_code, 1) << ::testing::PrintToString(arguments);
    EXPECT_EQ(run.standard_error, standard_error) << ::testing::PrintToString(arguments);
    EXPECT_EQ(run.standard_output, "");
  }
}

TEST(ProgramEntry, TaskbarGuardThatCannotWorkSaysWhyOnOneLine) {
  const auto run = run_program(ORIVANE_EXE, {"--taskbar-guard", kNoSuchProcess, "r.json", "extra"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.standard_error.starts_with("Taskbar guard: ")) << run.standard_error;
  EXPECT_EQ(run.standard_error.find('\n'), run.standard_error.size() - 1) << run.standard_error;
  EXPECT_EQ(run.standard_output, "");
}

TEST(ProgramEntry, HookRelayWithoutAParentToWatchExitsWithOneSilently) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--hook-relay"}, {"--hook-relay", "x"}, {"--hook-relay", kNoSuchProcess}}) {
    const auto run = run_program(ORIVANE_EXE, arguments);
    EXPECT_EQ(run.exit_code, 1) << ::testing::PrintToString(arguments);
    EXPECT_EQ(run.standard_error + run.standard_output, "") << ::testing::PrintToString(arguments);
  }
}

TEST(ProgramEntry, DesktopGuardWithAParentItCannotOpenExitsWithOne) {
  const auto run = run_program(ORIVANE_EXE, {"--desktop-guard", kNoSuchProcess, "C:\\data"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.standard_error + run.standard_output, "");
}

// Regression: `orivane --help` started the whole program, which printed its addresses and ran on.
TEST(ProgramEntry, HelpAndVersionAnswerWithStatusZeroAndStartNothing) {
  for (const auto& [argument, answer] :
       std::vector<std::pair<std::string, std::string>>{{"--help", usage_text()}, {"--version", version_text()}}) {
    SCOPED_TRACE(argument);
    const TempFolder world;
    const TempFolder scratch;
    const auto data = scratch / "data";
    // A start that ran on would be ended at the deadline, and fail here.
    const auto run =
        run_program("env", {"ORIVANE_SIM_ROOT=" + world.path().string(), "ORIVANE_DATA_DIR=" + data.string(), "timeout",
                            std::to_string(testing_support::generous_deadline.count()), ORIVANE_EXE, argument});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.standard_output, answer);
    EXPECT_EQ(run.standard_error, "");
    EXPECT_TRUE(std::filesystem::is_empty(world.path())) << "no simulated world was made";
    EXPECT_FALSE(std::filesystem::exists(data)) << "no data folder was made";
  }
  EXPECT_EQ(version_text(), "Orivane 0.1.0\n");
}

// What the usage names: every switch, the person's and the helpers', and every variable of test mode.
TEST(ProgramEntry, TheUsageNamesEverySwitchAndVariable) {
  const std::string usage = usage_text();
  for (const char* name :
       {"--autostart", "--help", "--version", "--taskbar-guard", "--hook-relay", "--desktop-guard", "--shell-menu-host",
        "ORIVANE_DATA_DIR", "ORIVANE_QA_DEBUG_PORT", "ORIVANE_TEST_MIGRATE", "ORIVANE_TEST_TASKBAR",
        "ORIVANE_TEST_SPACES", "ORIVANE_PAGE_HOST", "ORIVANE_SIM_ROOT", "TELLUMO_"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace orivane::program
