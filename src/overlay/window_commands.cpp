/*
 * Connects the page commands of the window layer to the functions that do the work. Registration
 * adds one body per command name to the table; when a page calls, the body reads its arguments,
 * adds the caller's window label where the command acts on the calling window, and turns the
 * result into JSON. Each body holds its own copy of the desktop handle, so it does not depend on
 * the reference passed at registration.
 */
#include "overlay/window_commands.hpp"

#include "commands/bodies.hpp"
#include "overlay/collection.hpp"
#include "overlay/lift.hpp"
#include "overlay/page_window_ops.hpp"

namespace orivane::overlay {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

// The answer of the commands that succeed with nothing to report.
const boost::json::value null_value = nullptr;

CommandOutcome show_collection_body(const state::Desktop& desktop, CommandCall& call) {
  const auto& args = call.args;
  auto shown = show_collection(desktop, {.x = args.integer("x"),
                                         .y = args.integer("y"),
                                         .w = args.unsigned_integer("w"),
                                         .h = args.unsigned_integer("h"),
                                         .focus = args.boolean("focus"),
                                         .payload = args.json("payload")});
  if (!shown) return shown.error();
  return null_value;
}

}  // namespace

core::Result<void> register_window_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  // Runs before the table is touched, so the operations stay installed even when adding the bodies
  // returns an error.
  install_page_window_operations(desktop);
  return commands::add_bodies(
      table,
      {{"overlay_raise",
        [desktop](CommandCall& call) -> CommandOutcome {
          overlay_raise(desktop, call.window_label, call.args.boolean("on") ? Lift::raise : Lift::lower);
          return null_value;
        }},
       {"overlay_covered",
        [desktop](CommandCall& call) -> CommandOutcome {
          const auto& args = call.args;
          return boost::json::value(is_rect_covered(
              desktop, call.window_label, {args.number("x"), args.number("y"), args.number("w"), args.number("h")}));
        }},
       {"show_collection", [desktop](CommandCall& call) { return show_collection_body(desktop, call); }},
       {"hide_collection",
        [desktop](CommandCall&) -> CommandOutcome {
          close_collection(desktop);
          return null_value;
        }},
       {"keyboard_focus", [desktop](CommandCall& call) -> CommandOutcome {
          keyboard_focus(desktop, call.window_label, call.args.boolean("on"));
          return null_value;
        }}});
}

}  // namespace orivane::overlay
