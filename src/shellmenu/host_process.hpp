#pragma once
// The body of the `--shell-menu-host` process: the input thread, the watch on the parent and the host's loop.

#include <cstdint>
#include <string>

#include "platform/platform.hpp"

namespace orivane::shellmenu {

// Returns when the host ends (its exit code is then 0).
void serve_shell_menu_host(platform::Platform& platform, std::uint32_t parent_id, std::string icon_folder);

}  // namespace orivane::shellmenu
