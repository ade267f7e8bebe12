// The layer check must pass on the tree as it is and refuse every way a dependency can point the wrong way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/run_program.hpp"

namespace orivane::testing_support {
namespace {

namespace fs = std::filesystem;

// The check runs as a separate program with the tree's root as its one argument, so the tests
// judge it by exit code and standard output alone.
ProgramRun check(const fs::path& root) { return run_program(CHECK_LAYERS, {root.string()}); }

// Makes the parent folders first, since an ofstream creates none, and replaces what the file held.
// The cases below rely on that: writing a path a second time leaves only the later text.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Copies what the check reads (the CMake lists and the sources), without build folders or pages.
void copy_sources(const fs::path& from, const fs::path& to) {
  for (const char* top : {"src", "tests", "bench", "fuzz"}) {
    // A recursive_directory_iterator throws on a folder that does not exist.
    if (!fs::exists(from / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(from / top)) {
      const auto name = entry.path().filename().string();
      const auto extension = entry.path().extension().string();
      if (!entry.is_regular_file()) continue;
      // Matched by whole name, as the extension .txt alone would bring in other text files.
      if (name != "CMakeLists.txt" && extension != ".cpp" && extension != ".hpp" && extension != ".h") continue;
      const fs::path target = to / fs::relative(entry.path(), from);
      fs::create_directories(target.parent_path());
      // With no copy options, copy_file throws when the target exists, so the destination must not
      // already hold these files.
      fs::copy_file(entry.path(), target);
    }
  }
}

TEST(CheckLayers, ThisTreePasses) {
  const auto run = check(SOURCE_ROOT);
  EXPECT_EQ(run.exit_code, 0) << run.standard_output;
}

TEST(CheckLayers, RefusesAnIncludeOfTheApplicationFromTheScanner) {
  const TempFolder copy;
  copy_sources(SOURCE_ROOT, copy.path());
  // The untouched copy has to pass first, or a fault of the copying could be taken for the refusal
  // expected below.
  ASSERT_EQ(check(copy.path()).exit_code, 0);
  // The temporary stream is closed at the end of this statement, so the line is on disk before the
  // check runs. It lands at the header's end, at a line number that changes with the header, which
  // is why the path expected below stops at the colon.
  std::ofstream(copy / "src/scanner/organize.hpp", std::ios::app) << "#include \"state/app_state.hpp\"\n";
  const auto run = check(copy.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.standard_output.find("src/scanner/organize.hpp:"), std::string::npos) << run.standard_output;
  EXPECT_NE(run.standard_output.find("module scanner includes state/, which it does not declare"), std::string::npos)
      << run.standard_output;
}

// The base names fences/other.hpp and support/sim_world.hpp, which the small tree does not hold,
// and must still pass: a module may include its own folder, a test may include support/
// undeclared, and neither file has to exist.
TEST(CheckLayers, RefusesUndeclaredHigherAndCircularDependencies) {
  // A small tree: core below one service and one feature; each case changes one file of it.
  const std::map<std::string, std::string> base{
      {"src/core/CMakeLists.txt", "orivane_module(core LAYER core)\n"},
      {"src/core/text.hpp", "#pragma once\n"},
      {"src/config/CMakeLists.txt", "orivane_module(config LAYER service DEPS core)\n"},
      {"src/config/records.hpp", "#include \"core/text.hpp\"\n"},
      {"src/win/CMakeLists.txt", "orivane_module(win LAYER service DEPS core)\n"},
      {"src/win/paths.hpp", "#include \"core/text.hpp\"\n"},
      {"src/fences/CMakeLists.txt", "orivane_module(fences LAYER feature DEPS config core)\n"},
      {"src/fences/fence.hpp", "#include \"config/records.hpp\"\n#include \"fences/other.hpp\"\n"},
      {"tests/fences/CMakeLists.txt", "orivane_test(fences DEPS fences config)\n"},
      {"tests/fences/fence_test.cpp", "#include \"fences/fence.hpp\"\n#include \"support/sim_world.hpp\"\n"},
  };
  const struct {
    const char* fault;
    std::map<std::string, std::string> change;  // files replaced or added
    const char* reported;                       // empty: the tree passes
  } cases[] = {
      {"none", {}, ""},
      {"an upward include",
       {{"src/core/text.hpp", "#include \"fences/fence.hpp\"\n"}},
       "src/core/text.hpp:1: module core includes fences/, which it does not declare"},
      {"a sideways include not declared",
       {{"src/config/records.hpp", "#include \"core/text.hpp\"\n#include \"win/paths.hpp\"\n"}},
       "src/config/records.hpp:2: module config includes win/, which it does not declare"},
      {"a higher layer declared",
       {{"src/config/CMakeLists.txt", "orivane_module(config LAYER service DEPS core fences)\n"}},
       "src/config (service) declares fences of the higher layer feature"},
      {"a cycle of declarations",
       {{"src/config/CMakeLists.txt", "orivane_module(config LAYER service DEPS core win)\n"},
        {"src/win/CMakeLists.txt", "orivane_module(win LAYER service\n  DEPS core config)\n"}},
       "cycle: config -> win -> config"},
      {"a module without a layer",
       {{"src/win/CMakeLists.txt", "orivane_module(win DEPS core)\n"}},
       "src/win/CMakeLists.txt: LAYER must be one of"},
      {"a test reaching past what it links",
       {{"tests/fences/fence_test.cpp", "#include \"fences/fence.hpp\"\n#include \"win/paths.hpp\"\n"}},
       "tests/fences/fence_test.cpp:2: tests/fences includes win/, which it does not declare"},
  };
  // Each case starts from a fresh folder, so one case's change cannot reach the next.
  for (const auto& c : cases) {
    const TempFolder tree;
    for (const auto& [file, text] : base) write(tree / file, text);
    // Written after the base so that the change wins. The cycle case replaces both the config and
    // the win lists, and only together do they close the circle.
    for (const auto& [file, text] : c.change) write(tree / file, text);
    const auto run = check(tree.path());
    if (std::string(c.reported).empty()) {
      EXPECT_EQ(run.exit_code, 0) << c.fault << "\n" << run.standard_output;
    } else {
      // Exactly 1 is asked for, so a run that ends with another code does not count as a refusal.
      EXPECT_EQ(run.exit_code, 1) << c.fault;
      EXPECT_NE(run.standard_output.find(c.reported), std::string::npos) << c.fault << "\n" << run.standard_output;
    }
  }
}

}  // namespace
}  // namespace orivane::testing_support
