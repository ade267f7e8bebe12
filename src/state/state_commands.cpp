/*
 * Registers two commands whose handlers read AppState afresh on each call.
 */
#include "state/state_commands.hpp"

#include <mutex>

#include "commands/bodies.hpp"
#include "state/snapshot/state_snapshot.hpp"

namespace orivane::state {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

CommandOutcome get_state(const Desktop& desktop) {
  core::json::Writer out(core::json::Layout::value);
  write_state(out, desktop.state, desktop.platform);
  return out.take_value();
}

CommandOutcome get_collection_state(const Desktop& desktop) {
  // While no payload is stored, the answer is JSON null.
  return desktop.state.collection_payload.copy().value_or(nullptr);
}

}  // namespace

core::Result<void> register_state_commands(commands::CommandTable& table, const Desktop& desktop) {
  // Each handler captures its own copy of `desktop`, so the reference passed in need not outlive
  // this call.
  return commands::add_bodies(
      table, {{"get_state", [desktop](CommandCall&) { return get_state(desktop); }},
              {"get_collection_state", [desktop](CommandCall&) { return get_collection_state(desktop); }}});
}

}  // namespace orivane::state
