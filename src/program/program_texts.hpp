#pragma once
// What the program says of itself when a person asks on the command line: its version and its usage.

#include <string>
#include <string_view>

namespace orivane::program {

// The build's version, as the executable's version resource gives it ("0.1.0").
std::string_view program_version();

// "Orivane 0.1.0" and a line feed.
std::string version_text();

// The switches (the person's and the helpers') and the environment variables of test mode.
std::string usage_text();

}  // namespace orivane::program
