/*
 * Consumes a caller's buffer from the front: bytes after the last "\n" stay there for more input
 * or take_rest().
 */
#include "core/lines.hpp"

#include <utility>

namespace orivane::core {

std::optional<std::string> take_line(std::string& buffer) {
  const auto end = buffer.find('\n');
  if (end == std::string::npos) return std::nullopt;
  std::string line = buffer.substr(0, end);
  buffer.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// A trailing "\r" stays here, unlike in take_line().
std::optional<std::string> take_rest(std::string& buffer) {
  if (buffer.empty()) return std::nullopt;
  return std::exchange(buffer, {});
}

}  // namespace orivane::core
