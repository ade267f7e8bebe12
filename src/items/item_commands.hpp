#pragma once
// The page commands on items and pins: launch_item, launch_pin, item_action, rename_item and
// pick_launch_target.

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::items {

// `desktop` is copied into the bodies; its state and platform must outlive the table and the blocking pool.
core::Result<void> register_item_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::items
