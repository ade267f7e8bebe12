#pragma once
// The commands that read the application state as a whole: get_state (the snapshot every page starts from)
// and get_collection_state (the collection page's stored payload, never looked into).

#include "commands/table.hpp"
#include "state/desktop.hpp"

namespace orivane::state {

core::Result<void> register_state_commands(commands::CommandTable& table, const Desktop& desktop);

}  // namespace orivane::state
