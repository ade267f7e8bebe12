#pragma once
// The program's log in a test process: set once per process to a file of its own, so that a test counts the
// lines it added.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/log.hpp"

namespace orivane::testing {

inline const std::filesystem::path& test_log_file() {
  static const std::filesystem::path path = [] {
    auto file = std::filesystem::temp_directory_path() / ("orivane-test-log-" + std::to_string(::getpid()));
    core::set_log_path(file);
    return file;
  }();
  return path;
}

// How many lines of the log hold the text.
inline std::size_t log_lines(std::string_view text) {
  std::ifstream in(test_log_file());
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
  return count;
}

}  // namespace orivane::testing
