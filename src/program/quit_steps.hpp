#pragma once
// The bound of the quit. Each step of the quit (the restores, the save, the commands under way, the threads'
// ends) waits for what it runs at most `quit_step_limit`; a call still running then (one blocked in the operating
// system for good: a folder on a hung network drive, a hung shell extension) is named in the log and left to the
// process's end, which follows. So every quit ends within `quit_limit`.

#include <chrono>
#include <string>
#include <vector>

#include "core/bounded_call.hpp"

namespace orivane::program {

inline constexpr std::chrono::seconds quit_step_limit{3};
// The restores side by side, the save, the commands under way, the threads' ends.
inline constexpr std::chrono::seconds quit_limit = 4 * quit_step_limit;

// Runs the steps side by side and waits for them at most quit_step_limit; those still running are logged and left.
// True when every step returned.
bool run_quit_steps(std::vector<core::BoundedCall> steps);

// "shutdown: still running after 3 s, left to the process's end: <what>, <what>"
void log_left_to_the_end(const std::vector<std::string>& what);

// "<name>, <name>", as the quit's log lines list what they leave.
std::string listed(const std::vector<std::string>& names);

}  // namespace orivane::program
