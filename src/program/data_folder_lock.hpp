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
// Written and removed once the lock is held, proving the folder writable.
inline constexpr std::string_view data_folder_probe_name = "orivane.probe";

// Makes the folder and holds its lock, with a session-wide sign that an Orivane holds it. A folder that cannot be
// made or written, or whose lock another program holds (after the lock files' patience with a brief holder), ends the
// start (program/start_failure.hpp), naming the holder as far as it is known: another Orivane (its sign is held) or
// another program. In test mode, where no single-instance guard waits for an Orivane that is ending, the lock held
// by an Orivane is waited for as long as a quit may take (program/quit_steps.hpp), so a start at once after a quit
// runs.
std::unique_ptr<platform::HeldLock> lock_data_folder(platform::Platform& platform, std::string_view data_dir,
                                                     bool test_mode);

}  // namespace orivane::program
