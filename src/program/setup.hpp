#pragma once
// Start-up of the desktop application, in a fixed order that later parts rely on: the data directory and the
// log exist before anything logs, the state and its desktop context exist before any window or thread is
// handed them, and the worker threads start last. The returned workers run until they are dropped after the
// main loop ends.

#include <memory>

#include "core/result.hpp"
#include "platform/platform.hpp"
#include "state/desktop.hpp"
#include "webshell/app.hpp"

namespace orivane::program {

// The worker threads start-up runs (autosave, the folder watcher with its debouncer, the first desktop
// scan); dropping it stops them in reverse order.
class Workers;
struct WorkersDeleter {
  void operator()(Workers* workers) const;
};
using WorkersHandle = std::unique_ptr<Workers, WorkersDeleter>;

// What start-up made: the state, the one desktop context on it, which commands and threads capture, and the
// workers. The state lives as long as this record; `app` and the platform must outlive it.
struct StartedApp {
  std::unique_ptr<state::AppState> state;
  state::Desktop desktop;
  WorkersHandle workers;
};

// Only the tray's failure is returned; every other failure is logged and passed over, or fatal (no data
// directory).
core::Result<StartedApp> setup_app(webshell::Application& app, platform::Platform& platform);

// Points the log at "orivane.log" in the data directory, starting it afresh when it has grown too large. What was
// logged before (the single-instance guard's answers while this program starts) is written first.
void open_log(platform::Files& files, const std::string& data_dir);

// Points the log at "orivane.log" in the data directory as it is: a later start that does not run writes beside the
// running program, whose log it must not start afresh.
void join_log(platform::Files& files, const std::string& data_dir);

}  // namespace orivane::program
