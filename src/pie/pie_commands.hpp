#pragma once
// The pie's and the run bar's page commands: a page that starts late asks for the payload now shown, and a
// page closes its own pop-up.

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::pie {

core::Result<void> register_pie_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::pie
