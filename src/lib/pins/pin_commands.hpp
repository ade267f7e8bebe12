#pragma once
// The dock's pin commands: add_pin, update_pin, remove_pin and reorder_pins.

#include "commands/table.hpp"
#include "scanner/refresh.hpp"

namespace orivane::lib::pins {

core::Result<void> register_pin_commands(commands::CommandTable& table, const scanner::DesktopContext& desktop);

}  // namespace orivane::lib::pins
