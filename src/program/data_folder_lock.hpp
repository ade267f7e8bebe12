#pragma once
// The data folder has one writer. The program holds the folder's lock file for its whole life, taken before anything
// in the folder is read or written (the log, the migration, config.json); a second program on the same folder finds
// it held, says so and ends with nothing written. The lock goes with the process however it ends, so a kill never
// leaves the folder locked; the file itself stays, and is no leftover to remove.

#include <memory>
#include <string_view>

#include "platform/platform.hpp"

namespace orivane::program {

inline constexpr std::string_view data_folder_lock_name = "orivane.lock";

// Makes the folder and holds its lock. A folder that cannot be made or written, or that another program holds (after
// the lock files' patience with a brief holder), ends the start (program/start_failure.hpp).
std::unique_ptr<platform::HeldLock> lock_data_folder(platform::Platform& platform, std::string_view data_dir);

}  // namespace orivane::program
