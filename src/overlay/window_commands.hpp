#pragma once
// The commands of the desktop's window layer: raising an overlay and its covered test, the collection window
// (show and hide) and the keyboard-focus switch of the calling window.

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::overlay {

// overlay_raise, overlay_covered, show_collection, hide_collection, keyboard_focus.
core::Result<void> register_window_commands(commands::CommandTable& table, const state::Desktop& desktop);

}  // namespace orivane::overlay
