#pragma once
// Unique ids for fences, pins, status cards and image files: the prefix, "-", the Unix time in milliseconds
// in decimal and, directly after it, a process-wide 32-bit counter in lower-case hexadecimal.
// Example: "fence-17040672000004" is the fifth id made in its process.

#include <string>
#include <string_view>

#include "core/clock.hpp"

namespace orivane::core {

// Safe from any thread; the counter starts at 0 in every process and wraps after 2^32 ids.
std::string new_id(std::string_view prefix, const Clock& clock = system_clock());

}  // namespace orivane::core
