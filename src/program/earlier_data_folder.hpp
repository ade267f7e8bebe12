#pragma once
// The data of the program's earlier identifier (com.tellumo.app), brought into the data folder once. Moved whole
// when the data folder does not exist yet, which is decided before anything is made there (the single-instance
// guard, the lock); otherwise copied, once the data folder is held. Each is told in the log.

#include "platform/files.hpp"
#include "windows_rules/data_dir.hpp"

namespace orivane::program {

// Before anything is made in the data folder. A move is logged at once, so the log tells it whichever start then
// holds the folder.
void move_earlier_data_folder(platform::Files& files, const windows_rules::DataDirectory& data_dir);

// Once the data folder is held, before the log is open: true when the earlier folder was copied.
bool copy_earlier_data_folder(platform::Files& files, const windows_rules::DataDirectory& data_dir);

// The log line of a migration.
void log_migration(windows_rules::Migration migration);

}  // namespace orivane::program
