// Every entry script answers --help with what it does, and starts no work doing so: it runs with only the shell
// and the few tools the help itself needs on its PATH, so a script that went on to build, install or make
// folders would fail on the first missing command.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace orivane::testing_support
