#pragma once
// For process tests of helpers that outlive their parent: this process becomes the reaper of its orphaned
// descendants, so it can read a grandchild's exit code once the child in between is gone.

#include <chrono>
#include <cstdint>
#include <optional>

namespace orivane::platform::sim {

void adopt_orphaned_descendants();
// The exit code (128 + the signal number for a signal) of an adopted or own child once it ended, none on time-out.
std::optional<int> wait_for_adopted(std::uint32_t pid, std::chrono::milliseconds timeout);

}  // namespace orivane::platform::sim
