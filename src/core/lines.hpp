#pragma once
// Splitting a stream of bytes into lines as they arrive (a child process's output, say).

#include <optional>
#include <string>

namespace orivane::core {

// Takes the next complete line out of `buffer`, without its "\n" and a "\r" before it; none while no line is
// complete yet.
std::optional<std::string> take_line(std::string& buffer);

// At the end of the input: what is left is the last line; none when nothing is left.
std::optional<std::string> take_rest(std::string& buffer);

}  // namespace orivane::core
