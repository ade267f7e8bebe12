#pragma once
// The launch-target test: whether a text names something the shell can start, as a pin and the snapshot's
// `missing` flag see it (paths, URIs, shell namespace entries, bare command names on the search path).

#include <string_view>

#include "platform/files.hpp"
#include "platform/shell.hpp"

namespace orivane::windows_rules {

// A text with a scheme of two or more letters, digits, "+", "." or "-" before its first colon, or a shell
// namespace path ("::{...}"). A drive letter is not a scheme.
bool is_uri_like(std::string_view text);

// An existing entry at the name itself (relative names from the current folder), or a bare name found in a
// folder of the search path, with the executable extensions tried when the name has none.
bool find_on_path(platform::Files& files, platform::Shell& shell, std::string_view name);

// What a pin and a snapshot accept as a launch target: URI-like or found by find_on_path.
bool is_launch_target(platform::Files& files, platform::Shell& shell, std::string_view target);

}  // namespace orivane::windows_rules
