#include "running/running_commands.hpp"

#include <exception>

#include "commands/bodies.hpp"
#include "core/json/json.hpp"
#include "running/activation.hpp"
#include "running/collect.hpp"

namespace orivane::running {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

CommandOutcome list_running_windows(const app::Desktop& desktop) {
  try {
    const auto windows = collect_running_windows(desktop.platform, app_info_cache(), desktop.state.icons_dir);
    return core::json::write_value(windows);
  } catch (const std::exception& failure) {
    // A listing that cannot finish answers with its failure rather than taking the program down.
    return core::user_error(failure.what());
  }
}

CommandOutcome activate_running_window(const app::Desktop& desktop, CommandCall& call) {
  const auto foreground =
      activate_window(desktop.platform.windows, call.args.text("hwnd"), call.args.unsigned_integer("pid"));
  if (!foreground) return foreground.error();
  return boost::json::value(boost::json::object{{"foreground", *foreground}});
}

}  // namespace

core::Result<void> register_running_commands(commands::CommandTable& table, const app::Desktop& desktop) {
  return commands::add_bodies(
      table,
      {{"list_running_windows", [desktop](CommandCall&) { return list_running_windows(desktop); }},
       {"activate_running_window", [desktop](CommandCall& call) { return activate_running_window(desktop, call); }}});
}

}  // namespace orivane::running
