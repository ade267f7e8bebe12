// Helper modes seen from outside: what the program writes on standard error and its exit code. Starts that
// build the desktop application are covered by the mode selection table, since that application keeps running.
#include <gtest/gtest.h>

#include "support/run_program.hpp"

namespace orivane::lib {
namespace {

using testing_support::run_program;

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

}  // namespace
}  // namespace orivane::lib
