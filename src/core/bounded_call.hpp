#pragma once
// Calls waited for only so long: ones that may block in the operating system for good (a folder on a hung network
// drive, a hung shell extension, a thread that never ends) while the process has to end anyway. Each call runs on
// a named thread of its own; past the limit it is left running and nobody joins it, so only the end of the process
// may follow.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.hpp"

namespace orivane::core {

struct BoundedCall {
  std::string what;  // how the caller names it when it is left running
  std::function<void()> call;
};

// Runs the calls side by side, each on a thread named `thread_name`, and waits at most `limit` on `clock` for all of
// them; each that returned is joined. Gives the `what` of those still running, in order; they go on alone and may
// still be under way when the process ends.
std::vector<std::string> run_within(std::string_view thread_name, std::chrono::steady_clock::duration limit,
                                    std::vector<BoundedCall> calls, const Clock& clock = system_clock());

}  // namespace orivane::core
