#pragma once
// The switcher page's commands: get_switcher_state (the payload on screen, or null) and hide_switcher (after a
// commit or a cancel, or a click outside the panel).

#include "app/desktop.hpp"
#include "commands/table.hpp"
#include "core/result.hpp"

namespace orivane::switcher {

core::Result<void> register_switcher_commands(commands::CommandTable& table, const app::Desktop& desktop);

}  // namespace orivane::switcher
