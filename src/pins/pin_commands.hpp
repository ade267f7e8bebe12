#pragma once
// The dock's pin commands: add_pin, update_pin, remove_pin and reorder_pins.

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::pins {

core::Result<void> register_pin_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::pins
