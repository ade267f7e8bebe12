#pragma once
// Items: opening what the user put on the desktop or into the dock (paths, shortcuts, URIs, shell
// namespace entries, bare command names on the search path), launching desktop items and pins, and the
// item actions (open, reveal, recycle, properties). Every failure of a launch is a sentence for the user.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/platform.hpp"

namespace orivane::lib::items {

// A text with a scheme of two or more letters, digits, "+", "." or "-" before its first colon, or a shell
// namespace path ("::{...}"). A drive letter is not a scheme.
bool is_uri_like(std::string_view text);

// An existing entry at the name itself (relative names from the current folder), or a bare name found in a
// folder of the search path, with the executable extensions tried when the name has none.
bool find_on_path(platform::Files& files, platform::Shell& shell, std::string_view name);

// What a pin and a snapshot accept as a launch target: URI-like or found by find_on_path.
bool is_launch_target(platform::Files& files, platform::Shell& shell, std::string_view target);

// The user's sentence for a failed shell "open" with the shell's result number.
std::string open_failure_text(int code, std::string_view target);

// Opens the target with the shell's "open" verb. A missing target, or a shortcut whose drive-path target is
// gone, fails with the program's own sentence before the shell is asked. The caller's thread must have
// joined a COM apartment.
core::Result<void> open_target(platform::Files& files, platform::Shell& shell, std::string_view target,
                               std::string_view arguments);

}  // namespace orivane::lib::items
