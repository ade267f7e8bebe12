#pragma once
// The bound of the quit. Each step of the quit (the restores, the save, the commands under way, the threads'
// ends) waits for what it runs at most `quit_step_limit`, the save `quit_save_limit`; a call still running then (one
// blocked in the operating system for good: a folder on a hung network drive, a hung shell extension) is named in
// the log and left to the process's end, which follows. So every quit ends within `quit_limit`.

#include <chrono>
#include <string>
#include <vector>

#include "core/bounded_call.hpp"

namespace orivane::program {

inline constexpr std::chrono::seconds quit_step_limit{3};
// What was acknowledged is lost when its save is left: a disk that wakes from sleep, a slow network drive or a busy
// machine may take several seconds to write it.
inline constexpr std::chrono::seconds quit_save_limit{10};
// The restores side by side, the save, the commands under way, the threads' ends.
inline constexpr std::chrono::seconds quit_limit = 3 * quit_step_limit + quit_save_limit;

// Runs the steps side by side and waits for them at most `limit`; those still running are logged and left. True
// when every step returned.
bool run_quit_steps(std::vector<core::BoundedCall> steps, std::chrono::seconds limit = quit_step_limit);

// "shutdown: still running after <limit> s, left to the process's end: <what>, <what>"
void log_left_to_the_end(const std::vector<std::string>& what, std::chrono::seconds limit = quit_step_limit);

// "<name>, <name>", as the quit's log lines list what they leave.
std::string listed(const std::vector<std::string>& names);

}  // namespace orivane::program
