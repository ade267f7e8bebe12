// The thread-local check passes on the tree as it is and refuses a thread-local whose type has a destructor, which
// the Windows build's runtime would run on freed storage.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.hpp"

namespace orivane::testing_support {
namespace {

namespace fs = std::filesystem;

// The root is the script's one argument, so the same check runs over the real tree or a small one
// made by a test.
ProgramRun check(const fs::path& root) {
  return run_program(SOURCE_ROOT "/scripts/check-thread-locals", {root.string()});
}

TEST(CheckThreadLocals, ThisTreePasses) {
  const auto run = check(SOURCE_ROOT);
  EXPECT_EQ(run.exit_code, 0) << run.standard_output;
}

TEST(CheckThreadLocals, RefusesOnlyTypesWithADestructor) {
  struct Case {
    const char* declaration;
    bool refused;
  };
  // The refused rows hold their object by value; the vector counts although its elements are bare
  // pointers. Callbacks passes because it is held through a pointer, and std::array is judged by
  // its element: strings are refused, chars are not.
  const Case cases[] = {
      {"thread_local std::string name;", true},
      {"thread_local std::vector<int*> pointers;", true},
      {"thread_local std::array<std::string, 4> names{};", true},
      {"  thread_local KeywordRowScores scores;  // reused", true},
      {"thread_local const Callbacks* callbacks = nullptr;", false},
      {"static thread_local bool joined;", false},
      {"thread_local const std::uint64_t serial = next++;", false},
      {"thread_local std::array<char, 63> name{};", false},
  };
  for (const auto& [declaration, refused] : cases) {
    const TempFolder tree;
    fs::create_directories(tree / "src/core");
    std::ofstream(tree / "src/core/file.cpp") << "namespace {\n" << declaration << "\n}\n";
    const auto run = check(tree.path());
    EXPECT_EQ(run.exit_code, refused ? 1 : 0) << declaration << "\n" << run.standard_output;
    // The declaration is written after one line, hence the 2. Searching for the place leaves the
    // rest of the report's wording free.
    if (refused) EXPECT_NE(run.standard_output.find("src/core/file.cpp:2:"), std::string::npos) << run.standard_output;
  }
}

TEST(CheckThreadLocals, LeavesTheSimulatedWorldAlone) {
  const TempFolder tree;
  fs::create_directories(tree / "src/platform/sim");
  // A std::string is refused under src/core above, so passing here comes from the folder.
  std::ofstream(tree / "src/platform/sim/world.cpp") << "thread_local std::string held;\n";
  EXPECT_EQ(check(tree.path()).exit_code, 0);
}

}  // namespace
}  // namespace orivane::testing_support
