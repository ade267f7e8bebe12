#pragma once
// Runs a program to its end for process tests and gives back its exit code and output. The shell reports
// the exit code (128 + the signal number for a program ended by a signal), which keeps OS headers out of
// the tests.

#include <string>
#include <vector>

#include "support/temp_folder.hpp"

namespace orivane::testing_support {

struct ProgramRun {
  int exit_code = -1;
  std::string standard_output;
  std::string standard_error;
};

inline std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments) {
  const TempFolder folder;
  std::string command = shell_quoted(program);
  for (const auto& argument : arguments) command += " " + shell_quoted(argument);
  command +=
      " </dev/null >" + shell_quoted((folder / "out").string()) + " 2>" + shell_quoted((folder / "err").string());
  command += "; echo $? >" + shell_quoted((folder / "code").string());
  std::system(command.c_str());
  ProgramRun run;
  run.exit_code = std::stoi("0" + read_text_file(folder / "code"));
  run.standard_output = read_text_file(folder / "out");
  run.standard_error = read_text_file(folder / "err");
  return run;
}

}  // namespace orivane::testing_support
