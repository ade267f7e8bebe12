/*
 * Fills the command table by calling each feature's registration with the same table and desktop
 * context, then reports the first failure. Two bodies are made here: a lookup from label to native
 * window, handed to the fence commands, and quit_app.
 */
#include "program/commands/app_commands.hpp"

#include "dock_tray/tray_commands.hpp"
#include "fences/fence_commands.hpp"
#include "items/item_commands.hpp"
#include "overlay/overlay_windows.hpp"
#include "overlay/window_commands.hpp"
#include "pie/pie_commands.hpp"
#include "pins/pin_commands.hpp"
#include "pointer/pointer_commands.hpp"
#include "program/shutdown.hpp"
#include "running/running_commands.hpp"
#include "settings/settings_commands.hpp"
#include "shellmenu/shell_menu_setup.hpp"
#include "space_switch/space_commands.hpp"
#include "state/notice_commands.hpp"
#include "state/state_commands.hpp"
#include "switcher/switcher_commands.hpp"

namespace orivane::program {

// The lookup below keeps a reference to the state rather than a copy, so the state must outlive
// the registered commands.
core::Result<void> register_app_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  // Regions reach the native window of an overlay; from any other window set_region changes nothing.
  const auto native_window = [&state = desktop.state](std::string_view label) {
    // Looked up at each call, so windows created after registration are found too.
    return overlay::native_window(state, label);
  };
  const auto quit_app = [desktop](commands::CommandCall&) -> commands::CommandOutcome {
    // The shutdown runs before the main loop is asked to exit; the command then answers with a
    // JSON null.
    shutdown_app(desktop);
    desktop.app.exit(0);
    return boost::json::value(nullptr);
  };
  // The braced list is evaluated completely, left to right, before the loop starts. A failed
  // registration therefore doesn't stop the later ones, and the table may be partly filled when an
  // error is returned.
  for (auto added :
       {state::register_state_commands(table, desktop), state::register_notice_commands(table, desktop),
        settings::register_settings_commands(table, desktop), items::register_item_commands(table, desktop),
        pins::register_pin_commands(table, desktop), fences::register_fence_commands(table, desktop, native_window),
        pointer::register_pointer_commands(table, desktop), pie::register_pie_commands(table, desktop),
        overlay::register_window_commands(table, desktop), shellmenu::register_shell_menu(table, desktop),
        space_switch::register_space_commands(table, desktop), running::register_running_commands(table, desktop),
        switcher::register_switcher_commands(table, desktop), dock_tray::register_tray_commands(table, desktop),
        table.add("quit_app", quit_app)}) {
    if (!added) return added;
  }
  return core::ok();
}

}  // namespace orivane::program
