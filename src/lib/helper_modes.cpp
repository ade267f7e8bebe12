#include "lib/helper_modes.hpp"

// Until the taskbar, input-hook, spaces and shell-menu subsystems provide these helpers, each ends the way
// it ends when its work cannot be done.

namespace orivane::lib {

core::Result<void> run_taskbar_guard(const TaskbarGuardMode&) {
  return core::user_error("Explorer taskbar is unavailable");
}

int run_hook_relay(const HookRelayMode&) { return 1; }

int run_desktop_guard(const DesktopGuardMode&) { return 1; }

int run_shell_menu_host(const ShellMenuHostMode&) { return 0; }

}  // namespace orivane::lib
