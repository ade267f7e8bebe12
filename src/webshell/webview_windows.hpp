#pragma once
// The common builder of every window and the settings window that the tray, the command and a second
// start open.

#include <string>

#include "webshell/app.hpp"

namespace orivane::webshell {

// The browser arguments every window gets; in test mode a valid debugging port above 1024 adds remote
// debugging for the loopback origin. Reads ORIVANE_DATA_DIR and ORIVANE_QA_DEBUG_PORT.
std::string webview_browser_arguments();

// Options for a window with the label whose page is the bundle's index.html; nothing else is set.
WindowOptions new_webview_window_builder(Application& app, std::string label);

// Lifts the window above the others, then gives it the keyboard focus; failures are ignored.
void bring_window_to_front(Application& app, const std::string& label);

// Opens the settings window or brings the existing one forward. Any thread.
void show_settings_window(Application& app);

}  // namespace orivane::webshell
