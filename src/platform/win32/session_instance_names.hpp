#pragma once
// The names of the single-instance mutex and pipe: one set per user, session and instance name (a data folder).

#include <string>
#include <string_view>

namespace orivane::platform::win32 {

// In the session's namespace ("Local\"), with the user's SID.
std::string instance_mutex_name(std::string_view name);
// Pipe names are machine-wide: with the user's SID and the session's number.
std::wstring instance_pipe_name(std::string_view name);

}  // namespace orivane::platform::win32
