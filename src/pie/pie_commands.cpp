#include "pie/pie_commands.hpp"

#include "commands/bodies.hpp"
#include "input/input_flags.hpp"
#include "input/signals.hpp"
#include "pie/payload.hpp"
#include "pie/pie_actions.hpp"
#include "pie/pie_popups.hpp"
#include "pie/running_bar.hpp"

namespace orivane::pie {

core::Result<void> register_pie_commands(commands::CommandTable& table, const app::Desktop& desktop) {
  using commands::CommandCall;
  using commands::CommandOutcome;
  auto& pie = desktop.state.pie;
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
       {"hide_running_bar", [desktop](CommandCall&) -> CommandOutcome {
          close_running_bar(desktop);
          return boost::json::value(nullptr);
        }}});
}

}  // namespace orivane::pie
