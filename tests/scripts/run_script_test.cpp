// scripts/run's own work, around a program and a build that stand in for the real ones: a copy of the script in a
// tree whose scripts/build, scripts/demo-world and build/release/orivane only note that they ran and what they saw.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/run_program.hpp"

namespace orivane::testing_support {
namespace {

namespace fs = std::filesystem;

void write_script(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/usr/bin/env bash\n" << text;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

class RunScript : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path source = fs::path(SOURCE_ROOT) / "scripts";
    fs::create_directories(m_tree / "scripts" / "lib");
    fs::copy_file(source / "run", m_tree / "scripts" / "run");
    fs::copy_file(source / "lib" / "help.sh", m_tree / "scripts" / "lib" / "help.sh");
    fs::create_directories(m_tree / "tmp");
    const std::string calls = (m_tree / "calls").string();
    write_script(m_tree / "scripts" / "build", "echo build >>'" + calls + "'\n");
    write_script(
        m_tree / "scripts" / "demo-world",
        "echo demo-world >>'" + calls + "'\nmkdir -p \"$1/world\" \"$1/data\"\necho demo >\"$1/data/config.json\"\n");
    // The program tells where it ran, which configuration it found there and where it keeps its pages' address.
    write_script(m_tree / "build" / "release" / "orivane",
                 "echo \"program: world $ORIVANE_SIM_ROOT, data $ORIVANE_DATA_DIR, config $(cat "
                 "\"$ORIVANE_DATA_DIR/config.json\"), page address ${ORIVANE_PAGE_ADDRESS_FILE:-none}\"\n");
  }

  ProgramRun run(const std::vector<std::string>& arguments) {
    std::vector<std::string> with = {"-u",
                                     "ORIVANE_KEEP_RUN",
                                     "-u",
                                     "ORIVANE_DEMO_MONITORS",
                                     "TMPDIR=" + (m_tree / "tmp").string(),
                                     (m_tree / "scripts" / "run").string()};
    with.insert(with.end(), arguments.begin(), arguments.end());
    return run_program("/usr/bin/env", with);
  }
  std::string calls() const { return read_text_file(m_tree / "calls"); }

 private:
  TempFolder m_folder;
  fs::path m_tree = m_folder.path();
};

// The fault: a person who kept a run (to report a bug of an edited or damaged configuration) had no way but reading
// the script to run the program on it again.
TEST_F(RunScript, RunsAgainOnAKeptRunAsItWasLeft) {
  const auto kept = run({"--keep"});
  ASSERT_EQ(kept.exit_code, 0) << kept.standard_error;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(kept.standard_output, found, std::regex(R"(scripts/run --again (\S+))")))
      << kept.standard_output;
  const fs::path folder = found[1].str();
  ASSERT_TRUE(fs::exists(folder / "data" / "config.json"));
  std::ofstream(folder / "data" / "config.json") << "edited";

  const auto again = run({"--again", folder.string()});
  ASSERT_EQ(again.exit_code, 0) << again.standard_error;
  EXPECT_NE(kept.standard_output.find(", page address " + (folder / "page-address").string()), std::string::npos)
      << kept.standard_output;
  EXPECT_NE(again.standard_output.find("program: world " + (folder / "world").string() + ", data " +
                                       (folder / "data").string() + ", config edited, page address " +
                                       (folder / "page-address").string()),
            std::string::npos)
      << "a page left open reconnects to the run again: " << again.standard_output;
  EXPECT_EQ(calls(), "build\ndemo-world\nbuild\n") << "a run again makes no new demo desktop";
  EXPECT_EQ(read_text_file(folder / "data" / "config.json"), "edited") << "and the kept folder stays";
  EXPECT_NE(again.standard_output.find("scripts/run --again " + folder.string()), std::string::npos);
}

TEST_F(RunScript, ARunNotKeptKeepsNoPageAddress) {
  const auto run_once = run({});
  ASSERT_EQ(run_once.exit_code, 0) << run_once.standard_error;
  EXPECT_NE(run_once.standard_output.find(", page address none"), std::string::npos) << run_once.standard_output;
}

TEST_F(RunScript, RefusesAFolderThatHoldsNoKeptRunBeforeAnyWork) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--again"}, {"--again", "--keep"}, {"--again", "/nonexistent/orivane-run"}}) {
    const auto refused = run(arguments);
    EXPECT_EQ(refused.exit_code, 2) << arguments.back() << ": " << refused.standard_error;
    EXPECT_NE(refused.standard_error.find("Usage: scripts/run"), std::string::npos) << refused.standard_error;
  }
  EXPECT_EQ(calls(), "") << "nothing was built";
}

}  // namespace
}  // namespace orivane::testing_support
