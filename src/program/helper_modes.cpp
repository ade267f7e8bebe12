/*
 * Bridges a selected helper mode to the subsystem that runs it. Each function builds a platform
 * for its own process, keeps it alive until the subsystem's call returns, and passes the parent id
 * along. When no platform can be made, the taskbar guard returns the message as an error, while
 * the others reduce it to an exit code.
 */
#include "program/helper_modes.hpp"

#include <iostream>

#include "input/hook_relay.hpp"
#include "platform/platform.hpp"
#include "shellmenu/host_process.hpp"
#include "spaces/desktop_guard.hpp"
#include "taskbar/guard_process.hpp"

namespace orivane::program {

core::Result<void> run_taskbar_guard(const TaskbarGuardMode& mode) {
  auto platform = platform::make_platform();
  if (!platform) return core::user_error(platform.error().message);
  return taskbar::run_taskbar_guard(**platform, core::system_clock(), mode.parent_id, mode.recovery_path, std::cin,
                                    std::cout);
}

int run_hook_relay(const HookRelayMode& mode) {
  auto platform = platform::make_platform();
  return platform ? input::run_hook_relay(**platform, mode.parent_id) : 1;
}

int run_desktop_guard(const DesktopGuardMode& mode) {
  auto platform = platform::make_platform();
  if (!platform) return 1;
  // The command line gives an outside path, which is turned into the platform's form here; the
  // other two path-taking modes pass theirs on unchanged.
  return spaces::run_desktop_guard(**platform, mode.parent_id, (*platform)->files.from_outside(mode.data_dir),
                                   std::cout);
}

int run_shell_menu_host(const ShellMenuHostMode& mode) {
  // Without a platform there are no menus to serve; the parent sees the end and reports it.
  auto platform = platform::make_platform();
  if (platform) shellmenu::serve_shell_menu_host(**platform, mode.parent_id, mode.menu_icon_folder);
  return 0;
}

}  // namespace orivane::program
