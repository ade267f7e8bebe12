#pragma once
// The program's log: one line per event, "[<Unix seconds>] <message>\n", appended to a file whose path is
// set once at start-up. Lines logged before then are held and written first once it is set (a helper process,
// which never sets it, holds only the first few), so any code may log at any time, the listener of a program still
// starting too. The file is opened, appended and closed per line, without a lock once the path is set.

#include <filesystem>
#include <string_view>

namespace orivane::core {

// The log file's path on the host's file system (start-up maps the data directory onto it through the
// platform). The first call wins; later calls are ignored.
void set_log_path(std::filesystem::path host_path);

// Appends one line, or holds it until the path is set; every failure (file not openable, write failed) is dropped.
void write_log(std::string_view message) noexcept;

}  // namespace orivane::core
