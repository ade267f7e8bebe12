#pragma once
// Items: opening what the user put on the desktop or into the dock (paths, shortcuts, URIs, shell
// namespace entries, bare command names on the search path), launching desktop items and pins, and the
// item actions (open, reveal, recycle, properties). Every failure of a launch is a sentence for the user.

#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/platform.hpp"

namespace orivane::items {

// The user's sentence for a failed shell "open" with the shell's result number.
std::string open_failure_text(int code, std::string_view target);

// Opens the target with the shell's "open" verb. A missing target, or a shortcut whose drive-path target is
// gone, fails with the program's own sentence before the shell is asked. The caller's thread must have
// joined a COM apartment.
core::Result<void> open_target(platform::Files& files, platform::Shell& shell, std::string_view target,
                               std::string_view arguments);

}  // namespace orivane::items
