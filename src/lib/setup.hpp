#pragma once
// Start-up of the desktop application, in a fixed order that later parts rely on: the data directory and the
// log exist before anything logs, the state is managed before any window or thread looks it up, and the
// worker threads start last. The returned workers run until they are dropped after the main loop ends.

#include <memory>

#include "core/result.hpp"
#include "platform/platform.hpp"
#include "webshell/app.hpp"

namespace orivane::lib {

// The worker threads start-up runs (autosave, the folder watcher with its debouncer, the first desktop
// scan); dropping it stops them in reverse order.
class Workers;
struct WorkersDeleter {
  void operator()(Workers* workers) const;
};
using WorkersHandle = std::unique_ptr<Workers, WorkersDeleter>;

// Makes the platform and the state the application's managed state. Only the tray's failure is returned;
// every other failure is logged and passed over, or fatal (no data directory).
core::Result<WorkersHandle> setup_app(webshell::Application& app, std::shared_ptr<platform::Platform> platform);

}  // namespace orivane::lib
