#pragma once
// The pointer-watch commands: watch_outside_click and watch_pointer start (or, with enable false, end) a
// window's watch; a new call replaces the window's earlier watch by moving its generation on.

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::pointer {

core::Result<void> register_pointer_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::pointer
