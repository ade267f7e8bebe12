#pragma once
// The pages' one command on the notices: closing one that stays until closed.

#include "app/desktop.hpp"
#include "commands/table.hpp"

namespace orivane::app {

core::Result<void> register_notice_commands(commands::CommandTable& table, const Desktop& desktop);

}  // namespace orivane::app
