#pragma once
// The switcher page's commands: get_switcher_state (the payload on screen, or null) and hide_switcher (after a
// commit or a cancel, or a click outside the panel).

#include "commands/table.hpp"
#include "core/result.hpp"
#include "state/desktop.hpp"

namespace orivane::switcher {

core::Result<void> register_switcher_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::switcher
