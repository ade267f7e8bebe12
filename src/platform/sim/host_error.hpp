#pragma once
// Turning host failures into the platform's error values.

#include <string>

#include "core/result.hpp"

namespace orivane::platform::sim {

// The error for an errno value: the matching Windows code and the host's text for it.
core::Error host_error(int errnum);
// The error for the calling thread's errno.
core::Error last_host_error();
core::Error make_error(int code, std::string message);
// "The system cannot find the file specified.", for what the world does not hold.
core::Error not_found_error();
// Windows' text for a file another process has open without sharing, with its code.
core::Error in_use_error();

}  // namespace orivane::platform::sim
