#pragma once
// Splitting a Windows command-line text into arguments, as programs started with it read it.

#include <string>
#include <string_view>
#include <vector>

namespace orivane::platform::sim {

// Blanks separate arguments; double quotes group; 2n backslashes before a quote give n backslashes and the quote
// toggles grouping; 2n+1 give n backslashes and a literal quote; other backslashes are literal.
std::vector<std::string> split_command_line(std::string_view text);

}  // namespace orivane::platform::sim
