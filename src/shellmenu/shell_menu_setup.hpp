#pragma once
// Joins the shell-menu commands to the application: their targets from the desktop items and pins, their
// points through the calling window and its monitor, and the host client kept for the whole run.

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::shellmenu {

core::Result<void> register_shell_menu(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::shellmenu
