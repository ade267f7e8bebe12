#pragma once
// How often a text stands in another, overlaps counted: for tests that count log lines or messages a program wrote.

#include <cstddef>
#include <string>
#include <string_view>

namespace orivane::testing_support {

inline std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace orivane::testing_support
