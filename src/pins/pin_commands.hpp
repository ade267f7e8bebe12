#pragma once
// The dock's pin commands: add_pin, update_pin, remove_pin and reorder_pins.

#include "app/desktop.hpp"
#include "commands/table.hpp"

namespace orivane::pins {

core::Result<void> register_pin_commands(commands::CommandTable& table, const app::Desktop& desktop);

}  // namespace orivane::pins
