#pragma once
// The dock tray's commands that talk to the taskbar guard: showing the real taskbar for a moment, and parking
// it while a dock shows the notification area.

#include "commands/table.hpp"
#include "core/result.hpp"
#include "state/desktop.hpp"

namespace orivane::dock_tray {

core::Result<void> register_tray_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::dock_tray
