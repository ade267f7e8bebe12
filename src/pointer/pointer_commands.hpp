#pragma once
// The pointer-watch commands: watch_outside_click and watch_pointer start (or, with enable false, end) a
// window's watch; a new call replaces the window's earlier watch by moving its generation on.

#include "app/desktop.hpp"
#include "commands/table.hpp"

namespace orivane::pointer {

core::Result<void> register_pointer_commands(commands::CommandTable& table, const app::Desktop& desktop);

}  // namespace orivane::pointer
