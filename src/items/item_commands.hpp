#pragma once
// The page commands that start things: launch_item, launch_pin, item_action and pick_launch_target.

#include "app/desktop.hpp"
#include "commands/table.hpp"

namespace orivane::items {

// `desktop` is copied into the bodies; its state and platform must outlive the table and the blocking pool.
core::Result<void> register_item_commands(commands::CommandTable& table, const app::Desktop& desktop);

}  // namespace orivane::items
