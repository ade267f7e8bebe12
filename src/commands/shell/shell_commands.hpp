#pragma once
// The application shell's own commands that need no other subsystem yet.

#include "commands/table.hpp"

namespace orivane::commands {

core::Result<void> register_shell_commands(CommandTable& table);

}  // namespace orivane::commands
