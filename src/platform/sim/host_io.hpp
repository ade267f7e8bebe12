#pragma once
// Whole-file reads and flushed writes on host paths, shared by the file service and the world's state file.

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform::sim {

core::Result<std::string> read_host_file(const std::string& path);
// Creates or truncates, writes everything, flushes to disk.
core::Result<void> write_host_file(const std::string& path, std::string_view bytes);
// Writes the twin, flushes it, renames it over the file and flushes the folder; the twin is removed on failure.
core::Result<void> write_host_file_atomic(const std::string& path, const std::string& twin, std::string_view bytes);
// Flushes a folder's entries (after a rename inside it).
void flush_host_folder(const std::string& folder);

}  // namespace orivane::platform::sim
