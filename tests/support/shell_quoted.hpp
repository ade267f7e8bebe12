#pragma once
// A text as one word of a POSIX shell's command line, for tests that start programs through the shell.

#include <string>

namespace orivane::testing_support {

inline std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace orivane::testing_support
