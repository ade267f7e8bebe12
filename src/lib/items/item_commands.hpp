#pragma once
// The page commands that start things: launch_item, launch_pin, item_action and pick_launch_target.

#include "commands/table.hpp"
#include "scanner/refresh.hpp"

namespace orivane::lib::items {

// `desktop` is copied into the bodies; its state and platform must outlive the table and the blocking pool.
core::Result<void> register_item_commands(commands::CommandTable& table, const scanner::DesktopContext& desktop);

}  // namespace orivane::lib::items
