#pragma once
// The bodies of the helper processes, one function per mode. Each returns the process's exit code, except
// the taskbar guard, whose failure reason the entry reports before exiting with 1.

#include "core/result.hpp"
#include "program/modes.hpp"

namespace orivane::program {

// Hides the taskbars under a lease while the parent lives and restores them afterwards.
core::Result<void> run_taskbar_guard(const TaskbarGuardMode& mode);

// Relays the low-level input hooks for the parent: 0 once the parent ended, 1 when it cannot be watched.
int run_hook_relay(const HookRelayMode& mode);

// Restores the Desktop folder and wallpaper once the parent ended: 0 after restoring, 1 when the parent
// cannot be watched (nothing is restored).
int run_desktop_guard(const DesktopGuardMode& mode);

// Builds and shows native context menus for the parent's requests; 0 when it ends.
int run_shell_menu_host(const ShellMenuHostMode& mode);

}  // namespace orivane::program
