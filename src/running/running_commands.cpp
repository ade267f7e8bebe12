#include "running/running_commands.hpp"

#include "commands/bodies.hpp"
#include "core/json/json.hpp"
#include "running/activation.hpp"
#include "running/collect.hpp"

namespace orivane::running {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

CommandOutcome list_running_windows(const state::Desktop& desktop) {
  return running_windows_value(desktop.platform, desktop.state.icons_dir);
}

CommandOutcome activate_running_window(const state::Desktop& desktop, CommandCall& call) {
  const auto foreground =
      activate_window(desktop.platform.windows, call.args.text("hwnd"), call.args.unsigned_integer("pid"));
  if (!foreground) return foreground.error();
  return boost::json::value(boost::json::object{{"foreground", *foreground}});
}

}  // namespace

core::Result<void> register_running_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  return commands::add_bodies(
      table,
      {{"list_running_windows", [desktop](CommandCall&) { return list_running_windows(desktop); }},
       {"activate_running_window", [desktop](CommandCall& call) { return activate_running_window(desktop, call); }}});
}

}  // namespace orivane::running
