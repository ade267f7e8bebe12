/*
 * Registers the page command that closes a lasting notice; its handler holds a copy of the
 * context.
 */
#include "state/notice_commands.hpp"

#include "commands/bodies.hpp"
#include "state/notices.hpp"

namespace orivane::state {

core::Result<void> register_notice_commands(commands::CommandTable& table, const Desktop& desktop) {
  return commands::add_bodies(table,
                              {{"close_notice", [desktop](commands::CommandCall& call) -> commands::CommandOutcome {
                                  // An id that matches no notice still succeeds, and the unchanged
                                  // list is sent again.
                                  close_notice(desktop, call.args.text("id"));
                                  return boost::json::value(nullptr);
                                }}});
}

}  // namespace orivane::state
