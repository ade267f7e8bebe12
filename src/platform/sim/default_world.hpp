#pragma once
// The machine a new world starts as: drive C: with a user profile and Desktop, one monitor with a bottom taskbar,
// Explorer's desktop windows and the taskbar, and the desktop's registry values.

#include <boost/json.hpp>
#include <string>
#include <vector>

namespace orivane::platform::sim {

boost::json::object default_world_state();
// The folders (Windows paths) a new world creates on its drives.
std::vector<std::string> default_world_folders();

}  // namespace orivane::platform::sim
