#pragma once
// The commands that read the application state as a whole: get_state (the snapshot every page starts from)
// and get_collection_state (the collection page's stored payload, never looked into).

#include "app/desktop.hpp"
#include "commands/table.hpp"

namespace orivane::app {

core::Result<void> register_state_commands(commands::CommandTable& table, const Desktop& desktop);

}  // namespace orivane::app
