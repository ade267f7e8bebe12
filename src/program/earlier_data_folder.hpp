#pragma once
// The data of the program's earlier identifier (com.tellumo.app), brought into the data folder once. Moved whole
// when the data folder does not exist yet, which is decided before anything is made there (the single-instance
// guard, the lock): a bare rename. Whichever start then holds the folder rewrites the earlier folder's paths in
// config.json, or copies the earlier folder where it was not moved. Each is told in the log.

#include "platform/files.hpp"
#include "windows_rules/data_dir.hpp"

namespace orivane::program {

// Before anything is made in the data folder. A move is logged at once, so the log tells it whichever start then
// holds the folder.
void move_earlier_data_folder(platform::Files& files, const windows_rules::DataDirectory& data_dir);

// What the start holding the data folder did with the earlier one.
enum class EarlierDataStep { none, move_finished, copied };

// Once the data folder is held, before the log is open and config.json is loaded.
EarlierDataStep settle_earlier_data_folder(platform::Files& files, const windows_rules::DataDirectory& data_dir);

// The log line of that step, none for `none`.
void log_earlier_data_step(EarlierDataStep step);

}  // namespace orivane::program
