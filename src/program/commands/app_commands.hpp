#pragma once
// Registration of the desktop application's commands: every feature adds its bodies with the one desktop
// context they capture, after start-up made the state and before the main loop dispatches anything. The
// application's own body, quit_app, is here because it runs the shutdown.

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::program {

core::Result<void> register_app_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::program
