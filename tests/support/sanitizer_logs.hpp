#pragma once
// Where a program a test starts writes its sanitizers' reports: files "<prefix>.<pid>" in the test's own folder,
// named to AddressSanitizer (and its leak check), UndefinedBehaviorSanitizer and ThreadSanitizer by their option
// log_path, after the options the test run already gives. A report written there is whole even when the program
// is ended right after, or ends while a pipe to its error output is no longer read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "support/shell_quoted.hpp"
#include "support/temp_folder.hpp"

namespace orivane::testing_support {

// The sanitizers' options for a shell command line: assignments to put before the program's name.
inline std::string sanitizer_log_assignments(const std::filesystem::path& prefix) {
  std::string assignments;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
    const char* earlier = std::getenv(name);
    const std::string options = (earlier != nullptr && *earlier != '\0' ? std::string(earlier) + ":" : std::string()) +
                                "log_path=" + prefix.string();
    assignments += std::string(name) + "=" + shell_quoted(options) + " ";
  }
  return assignments;
}

// Every report written under the prefix (the program's and its children's), each after its file's name; empty
// when there is none.
inline std::string sanitizer_reports(const std::filesystem::path& prefix) {
  std::string reports;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(prefix.parent_path(), error)) {
    if (!entry.path().filename().string().starts_with(prefix.filename().string() + ".")) continue;
    reports += "== " + entry.path().string() + ":\n" + read_text_file(entry.path());
  }
  return reports;
}

// A report under the prefix fails the test and is printed whole on the test's error output; returns the reports.
inline std::string fail_on_sanitizer_reports(const std::filesystem::path& prefix) {
  const std::string reports = sanitizer_reports(prefix);
  if (!reports.empty()) {
    std::cerr << "sanitizer report of the program under test:\n" << reports << std::flush;
    ADD_FAILURE() << "the program under test wrote a sanitizer report (printed above)";
  }
  return reports;
}

}  // namespace orivane::testing_support
