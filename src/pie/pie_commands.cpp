/*
 * Binds the page commands of the pie and the run bar to the functions that carry them out. The two
 * state queries copy the payload slot and convert it to JSON, so a page gets null while the slot
 * is empty. The other commands run an action and answer null, or the action's error where it can
 * fail.
 */
#include "pie/pie_commands.hpp"

#include "commands/bodies.hpp"
#include "input/input_flags.hpp"
#include "input/signals.hpp"
#include "pie/payload.hpp"
#include "pie/pie_actions.hpp"
#include "pie/pie_popups.hpp"
#include "pie/running_bar.hpp"

namespace orivane::pie {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

CommandOutcome null_or_error(const core::Result<void>& done) {
  if (!done) return done.error();
  return boost::json::value(nullptr);
}

}  // namespace

core::Result<void> register_pie_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  auto& pie = desktop.state.pie;
  // The queries hold a reference into the application state, which must therefore outlive the
  // table; the other bodies hold a copy of the desktop handle.
  return commands::add_bodies(
      table,
      {{"get_pie_state", [&pie](CommandCall&) -> CommandOutcome { return payload_json(pie.pie_payload_slot.copy()); }},
       {"get_runbar_state",
        [&pie](CommandCall&) -> CommandOutcome { return payload_json(pie.runbar_payload_slot.copy()); }},
       {"hide_pie_menu",
        [desktop](CommandCall&) -> CommandOutcome {
          close_pie_menu(desktop);
          return boost::json::value(nullptr);
        }},
       {"hide_running_bar",
        [desktop](CommandCall&) -> CommandOutcome {
          close_running_bar(desktop);
          return boost::json::value(nullptr);
        }},
       {"show_running_bar", [desktop](CommandCall&) { return null_or_error(show_running_bar(desktop)); }},
       {"pie_open_settings",
        [desktop](CommandCall&) -> CommandOutcome {
          pie_open_settings(desktop);
          return boost::json::value(nullptr);
        }},
       {"pie_show_desktop", [desktop](CommandCall&) { return null_or_error(pie_show_desktop(desktop)); }},
       {"pie_alt_tab", [desktop](CommandCall&) -> CommandOutcome {
          // The shared flags and the switcher's sender are looked up at each call, not at
          // registration.
          pie_alt_tab(desktop, input::shared_input_flags(), input::switcher_signal_sender());
          return boost::json::value(nullptr);
        }}});
}

}  // namespace orivane::pie
