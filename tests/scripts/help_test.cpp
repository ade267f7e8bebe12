// Every entry script answers --help with what it does, and refuses what it does not take, and starts no work doing
// either: it runs with only the shell and the few tools the help itself needs on its PATH, so a script that went on
// to build, install or make folders would fail on the first missing command.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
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

// The scripts in scripts/ that a person runs.
std::vector<fs::path> entry_scripts() {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_ROOT) / "scripts")) {
    if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none) {
      scripts.push_back(entry.path());
    }
  }
  return scripts;
}

TEST(Scripts, EveryScriptAnswersHelpWithoutStartingWork) {
  const TempFolder tools;
  link_basic_tools(tools.path());
  int scripts = 0;
  for (const fs::path& script : entry_scripts()) {
    ++scripts;
    for (const char* flag : {"--help", "-h"}) {
      const auto run = run_program("/usr/bin/env", {"-i", "PATH=" + tools.path().string(), script.string(), flag});
      const auto name = script.filename().string();
      EXPECT_EQ(run.exit_code, 0) << name << " " << flag << ": " << run.standard_error;
      EXPECT_EQ(run.standard_error, "") << name << " " << flag;
      EXPECT_FALSE(run.standard_output.empty()) << name << " " << flag << " says nothing";
    }
  }
  EXPECT_GT(scripts, 0) << "no scripts found";
}

// The program's environment variables a script reads but never sets itself: those a person may set for it.
std::set<std::string> variables_read(const fs::path& script) {
  static const std::regex read(R"(\$\{?(ORIVANE_[A-Z0-9_]+))");
  static const std::regex set(R"((^|[\s;(])(ORIVANE_[A-Z0-9_]+)=)");
  std::set<std::string> reads;
  std::set<std::string> sets;
  std::istringstream lines(read_text_file(script));
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(' ') != std::string::npos && line[line.find_first_not_of(' ')] == '#') continue;
    for (std::sregex_iterator it(line.begin(), line.end(), read), end; it != end; ++it) reads.insert((*it)[1]);
    for (std::sregex_iterator it(line.begin(), line.end(), set), end; it != end; ++it) sets.insert((*it)[2]);
  }
  std::erase_if(reads, [&sets](const std::string& name) { return sets.contains(name); });
  return reads;
}

// The fault: scripts/run read ORIVANE_DEMO_MONITORS, but only reading the script told of it.
TEST(Scripts, EveryScriptsHelpNamesTheVariablesItReads) {
  const TempFolder tools;
  link_basic_tools(tools.path());
  for (const fs::path& script : entry_scripts()) {
    const auto help = run_program("/usr/bin/env", {"-i", "PATH=" + tools.path().string(), script.string(), "--help"});
    for (const std::string& name : variables_read(script)) {
      EXPECT_NE(help.standard_output.find(name), std::string::npos)
          << script.filename().string() << " reads " << name << ", which its --help does not name";
    }
  }
}

// The usage a script's help gives: its "Usage:" line and the indented lines that go on from it.
std::string usage_in_help(const std::string& help) {
  const std::size_t start = help.find("Usage: ");
  if (start == std::string::npos) return "";
  std::size_t end = help.find('\n', start);
  while (end != std::string::npos && end + 1 < help.size() && help[end + 1] == ' ') end = help.find('\n', end + 1);
  return help.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// A typo once ran the program with "--kep" and then deleted the run it was meant to keep. And "build relase" once
// printed a usage cut off in the middle of its sentence.
TEST(Scripts, EveryScriptRefusesWhatItDoesNotTakeBeforeAnyWork) {
  const TempFolder tools;
  link_basic_tools(tools.path());
  std::vector<std::vector<std::string>> calls;
  for (const fs::path& script : entry_scripts()) calls.push_back({script.filename().string(), "--no-such-option"});
  const std::vector<std::vector<std::string>> typos = {
      {"run", "--kep"},
      {"run", "--keep", "extra"},
      {"test", "anything"},
      {"test", "--native"},
      {"test", "--native", "Config Crash"},
      {"test", "--browser", "no-such.e2e.ts"},
      {"test", "--browser", "settings.e2e.ts", "case", "extra"},
      {"test", "--windows", "no_such_folder"},
      {"test-windows", "--program"},
      {"build", "dev", "--verbose"},
      {"build", "debug"},
      {"build", "relase"},
      {"build", "--native-only", "dev", "--verbose"},
      {"demo-world", "/nonexistent/run", "--monitors", "3"},
      {"demo-world", "/nonexistent/run", "--extra", "many"},
      {"fuzz", "ten"},
      {"measure-memory", "5000", "6000"},
      {"bench", "--filter=x"},
      {"tsan", "--repeat"},
      {"check-layers", "one", "two"},
      {"check-thread-locals", "one", "two"},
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
    const auto help = run_program("/usr/bin/env", {"-i", "PATH=" + tools.path().string(), arguments[2], "--help"});
    const std::string usage = usage_in_help(help.standard_output);
    EXPECT_NE(usage, "") << said << ": its help names no usage";
    EXPECT_TRUE(run.standard_error.ends_with("\n" + usage)) << said << " does not end with its whole usage:\n"
                                                            << run.standard_error << "but its help says:\n"
                                                            << usage;
    EXPECT_EQ(run.standard_output, "") << said;
  }
}

}  // namespace
}  // namespace orivane::testing_support
