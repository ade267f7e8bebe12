/*
 * Registers the body of open_settings_window, which shows the window and answers null; a refused
 * registration returns add's error.
 */
#include "commands/shell/shell_commands.hpp"

#include "webshell/webview_windows.hpp"

namespace orivane::commands {

core::Result<void> register_shell_commands(CommandTable& table) {
  return table.add("open_settings_window", [](CommandCall& call) -> CommandOutcome {
    webshell::show_settings_window(call.app);
    return boost::json::value(nullptr);
  });
}

}  // namespace orivane::commands
