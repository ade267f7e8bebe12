#pragma once
// The taskbar guard process: our own executable started by the main process with "--taskbar-guard <pid>
// <record path>". It takes the session's taskbar lease, applies a record a dead guard left behind, saves
// every taskbar, then follows the main process's lines until it says stop, its input ends or it dies; in
// every one of these ends the taskbars are put back and the record deleted.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>

#include "core/clock.hpp"
#include "core/result.hpp"
#include "platform/platform.hpp"

namespace orivane::taskbar {

inline constexpr std::string_view taskbar_lease_name = "Local\\Tellumo.TaskbarLease";

// Reads commands from `input` on a thread of its own and writes "READY" to `ready` after the first pass.
// The error is the failure text the process reports (after "Taskbar guard: ").
core::Result<void> run_taskbar_guard(const platform::Platform& platform, const core::Clock& clock,
                                     std::uint32_t parent_id, std::string_view record_path, std::istream& input,
                                     std::ostream& ready);

}  // namespace orivane::taskbar
