/*
 * Gives the switcher's page its two commands, both working on the process-wide slot that the loop
 * also watches.
 */
#include "switcher/switcher_commands.hpp"

#include "commands/bodies.hpp"
#include "switcher/switcher_app.hpp"

namespace orivane::switcher {

core::Result<void> register_switcher_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  using commands::CommandCall;
  using commands::CommandOutcome;
  return commands::add_bodies(table, {{"get_switcher_state",
                                       [](CommandCall&) -> CommandOutcome {
                                         // Reads a copy and leaves the slot filled, so the page
                                         // may ask repeatedly.
                                         const auto payload = switcher_slot().copy();
                                         return payload ? payload_value(*payload) : boost::json::value(nullptr);
                                       }},
                                      {"hide_switcher", [desktop](CommandCall&) -> CommandOutcome {
                                         // With nothing shown this only clears the flags, so a
                                         // second call does no harm.
                                         close_switcher(desktop);
                                         return boost::json::value(nullptr);
                                       }}});
}

}  // namespace orivane::switcher
