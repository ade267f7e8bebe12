#pragma once
// Opening an entry of the world by its Windows path in one call, when the path names it exactly: each component
// as stored, no "." or "..", and no link anywhere below the drive's folder (the kernel refuses to follow one).

#include <string>
#include <string_view>

namespace orivane::platform::sim {

// The descriptor opened with `flags` (O_CLOEXEC added), or -1 when the path does not name an entry that way (the
// caller then resolves it the long way, which finds names whatever their case and reports the proper error).
// `drive_folder` is a descriptor of the drive's host folder; -1 (none) always answers -1.
int open_exact(int drive_folder, std::string_view windows_path, int flags);

}  // namespace orivane::platform::sim
