#pragma once
// The pages' one command on the notices: closing one that stays until closed.

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::state {

core::Result<void> register_notice_commands(commands::CommandTable& table, const Desktop& desktop);

}  // namespace orivane::state
