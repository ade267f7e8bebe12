#pragma once
// Runs a program to its end for process tests and gives back its exit code and output. The shell reports
// the exit code (128 + the signal number for a program ended by a signal), which keeps OS headers out of
// the tests. A sanitizer's report goes to a file of the run (support/sanitizer_logs.hpp), fails the test, is
// printed on its error output and given back.

#include <string>
#include <vector>

#include "support/sanitizer_logs.hpp"
#include "support/shell_quoted.hpp"
#include "support/temp_folder.hpp"

namespace orivane::testing_support {

struct ProgramRun {
  int exit_code = -1;
  std::string standard_output;
  std::string standard_error;
  std::string sanitizer_report;  // empty when there is none
};

inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments) {
  const TempFolder folder;
  std::string command = sanitizer_log_assignments(folder / "sanitizer") + shell_quoted(program);
  for (const auto& argument : arguments) command += " " + shell_quoted(argument);
  command +=
      " </dev/null >" + shell_quoted((folder / "out").string()) + " 2>" + shell_quoted((folder / "err").string());
  command += "; echo $? >" + shell_quoted((folder / "code").string());
  std::system(command.c_str());
  ProgramRun run;
  run.exit_code = std::stoi("0" + read_text_file(folder / "code"));
  run.standard_output = read_text_file(folder / "out");
  run.standard_error = read_text_file(folder / "err");
  run.sanitizer_report = fail_on_sanitizer_reports(folder / "sanitizer");
  return run;
}

}  // namespace orivane::testing_support
