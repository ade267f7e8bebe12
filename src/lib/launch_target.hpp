#pragma once
// The launch-target test shared by opening targets, the pin checks and the snapshot's `missing` flag of
// pins: a target is launchable when it is URI-like or names something that exists, directly or through
// the search path.

#include <string_view>

#include "platform/platform.hpp"

namespace orivane::lib {

// "::" shell namespace paths, and "<scheme>:" with a scheme of two or more ASCII letters, digits, "+", "."
// or "-" (so a drive letter is not a scheme); surrounding white space is ignored.
bool is_uri_like(std::string_view text);

// An existing entry at the name itself; or, for a bare name (no "\", "/" or ":"), an entry in a folder of the
// search path with the name followed by one of the executable extensions (only the name itself when it has
// an extension already).
bool find_on_path(platform::Platform& platform, std::string_view name);

inline bool is_launch_target(platform::Platform& platform, std::string_view target) {
  return is_uri_like(target) || find_on_path(platform, target);
}

}  // namespace orivane::lib
