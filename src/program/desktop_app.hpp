#pragma once
// The desktop application: the resident organiser built on the webview shell.

namespace orivane::program {

// Builds the application and runs its event loop on the calling (main) thread; ends the process.
[[noreturn]] void run_desktop_application();

}  // namespace orivane::program
