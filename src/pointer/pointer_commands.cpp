#include "pointer/pointer_commands.hpp"

#include <mutex>

#include "commands/bodies.hpp"
#include "pointer/pointer_watch.hpp"

namespace orivane::pointer {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

CommandOutcome watch_outside_click(const state::Desktop& desktop, CommandCall& call) {
  const std::uint64_t generation = ++desktop.state.outside_click_generation;
  if (call.args.boolean("enable")) start_outside_click_watch(desktop, call.window_label, generation);
  return boost::json::value(nullptr);
}

CommandOutcome watch_pointer(const state::Desktop& desktop, CommandCall& call) {
  std::uint64_t generation = 0;
  desktop.state.pointer_watches.with([&](auto& pointer_watches) { generation = ++pointer_watches[call.window_label]; });
  if (call.args.boolean("enable")) start_pointer_watch(desktop, call.window_label, generation);
  return boost::json::value(nullptr);
}

}  // namespace

core::Result<void> register_pointer_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  return commands::add_bodies(
      table, {{"watch_outside_click", [desktop](CommandCall& call) { return watch_outside_click(desktop, call); }},
              {"watch_pointer", [desktop](CommandCall& call) { return watch_pointer(desktop, call); }}});
}

}  // namespace orivane::pointer
