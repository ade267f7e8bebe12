#pragma once
// The program's log in a test process, which can be pointed at a file only once: one temporary file per
// process, set on first use; a test counts the lines it added.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/log.hpp"

namespace orivane::testing_support {

inline const std::filesystem::path& test_log_file() {
  static const std::filesystem::path path = [] {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    auto file = std::filesystem::temp_directory_path() / ("orivane-test-log-" + std::to_string(stamp));
    core::set_log_path(file);
    return file;
  }();
  return path;
}

// The log's lines that contain the text.
inline std::size_t test_log_lines(std::string_view text) {
  std::ifstream in(test_log_file());
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
  return count;
}

}  // namespace orivane::testing_support
