// Every entry script answers --help with what it does, and refuses what it does not take, and starts no work doing
// either: it runs with only the shell and the few tools the help itself needs on its PATH, so a script that went on
// to build, install or make folders would fail on the first missing command.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.hpp"

namespace orivane::testing_support {
namespace {

namespace fs = std::filesystem;

// A PATH folder holding only the scripts' interpreters and what a script needs to find its root and print its
// opening comment.
void link_basic_tools(const fs::path& folder) {
  for (const char* tool : {"bash", "python3", "env", "dirname", "sed"}) {
    for (const char* bin : {"/usr/bin/", "/bin/"}) {
      const fs::path found = std::string(bin) + tool;
      if (fs::exists(found)) {
        fs::create_symlink(found, folder / tool);
        break;
      }
    }
  }
}

TEST(Scripts, EveryScriptAnswersHelpWithoutStartingWork) {
  const TempFolder tools;
  link_basic_tools(tools.path());
  int scripts = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_ROOT) / "scripts")) {
    if (!entry.is_regular_file()) continue;
    if ((entry.status().permissions() & fs::perms::owner_exec) == fs::perms::none) continue;
    ++scripts;
    for (const char* flag : {"--help", "-h"}) {
      const auto run =
          run_program("/usr/bin/env", {"-i", "PATH=" + tools.path().string(), entry.path().string(), flag});
      const auto name = entry.path().filename().string();
      EXPECT_EQ(run.exit_code, 0) << name << " " << flag << ": " << run.standard_error;
      EXPECT_EQ(run.standard_error, "") << name << " " << flag;
      EXPECT_FALSE(run.standard_output.empty()) << name << " " << flag << " says nothing";
    }
  }
  EXPECT_GT(scripts, 0) << "no scripts found";
}

// A typo once ran the program with "--kep" and then deleted the run it was meant to keep.
TEST(Scripts, EveryScriptRefusesWhatItDoesNotTakeBeforeAnyWork) {
  const TempFolder tools;
  link_basic_tools(tools.path());
  std::vector<std::vector<std::string>> calls;
  for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_ROOT) / "scripts")) {
    if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none) {
      calls.push_back({entry.path().filename().string(), "--no-such-option"});
    }
  }
  const std::vector<std::vector<std::string>> typos = {
      {"run", "--kep"},
      {"run", "--keep", "extra"},
      {"test", "anything"},
      {"build", "dev", "--verbose"},
      {"build", "debug"},
      {"demo-world", "/nonexistent/run", "--monitors", "3"},
      {"demo-world", "/nonexistent/run", "--extra", "many"},
      {"fuzz", "ten"},
      {"measure-memory", "5000", "6000"},
      {"bench", "--filter=x"},
      {"tsan", "--repeat"},
      {"check-layers", "one", "two"},
      {"lib/installer-smoke", "only-one"},
  };
  calls.insert(calls.end(), typos.begin(), typos.end());
  for (const auto& call : calls) {
    std::vector<std::string> arguments = {"-i", "PATH=" + tools.path().string(),
                                          (fs::path(SOURCE_ROOT) / "scripts" / call[0]).string()};
    arguments.insert(arguments.end(), call.begin() + 1, call.end());
    const auto run = run_program("/usr/bin/env", arguments);
    std::string said = call[0];
    for (std::size_t i = 1; i < call.size(); ++i) said += " " + call[i];
    EXPECT_EQ(run.exit_code, 2) << said << ": " << run.standard_error;
    EXPECT_NE(run.standard_error.find("Usage: "), std::string::npos) << said << ": " << run.standard_error;
    EXPECT_EQ(run.standard_output, "") << said;
  }
}

}  // namespace
}  // namespace orivane::testing_support
