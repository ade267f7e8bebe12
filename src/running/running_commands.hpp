#pragma once
// The page commands of the running windows: list_running_windows (on the blocking pool) and
// activate_running_window.

#include "commands/table.hpp"
#include "core/result.hpp"
#include "state/desktop.hpp"

namespace orivane::running {

core::Result<void> register_running_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::running
