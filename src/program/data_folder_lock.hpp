#pragma once
// The data folder has one writer. The program holds the folder's lock file for its whole life, taken before anything
// in the folder is read or written (the log, the migration, config.json); a second program on the same folder finds
// it held, says so and ends with nothing written. The lock goes with the process however it ends, so a kill never
// leaves the folder locked; the file itself stays, and is no leftover to remove.

#include <chrono>
#include <memory>
#include <string_view>

#include "core/clock.hpp"
#include "platform/platform.hpp"

namespace orivane::program {

inline constexpr std::string_view data_folder_lock_name = "orivane.lock";

// How long a lock file that another holder has is tried again before that holder counts as another Orivane: a
// program that opens the file for a moment (a scanner, a backup or sync agent) lets go well within it.
inline constexpr std::chrono::milliseconds brief_holder_patience{2000};

// Holds the lock file, trying again while another holder has it, for up to brief_holder_patience on `clock`; then
// gives the last refusal.
core::Result<std::unique_ptr<platform::HeldLock>> hold_lock_file(platform::LockFiles& locks, std::string_view path,
                                                                 const core::Clock& clock);

// Makes the folder and holds its lock. A folder that cannot be made or written, or that another program holds, ends
// the start (program/start_failure.hpp).
std::unique_ptr<platform::HeldLock> lock_data_folder(platform::Platform& platform, std::string_view data_dir);

}  // namespace orivane::program
