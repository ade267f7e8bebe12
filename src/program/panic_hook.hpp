#pragma once
// The desktop application's panic hook: on a fatal error it logs "panic: " with the error, puts the user's
// desktop back through the restore steps that start-up hands it, and lets the process end. The steps belong
// to the subsystems that change the desktop (icon visibility, the Desktop folder and wallpaper journal).

#include <functional>
#include <string>
#include <vector>

namespace orivane::program {

// Test mode (a non-empty data directory override) leaves the user's desktop alone.
enum class TestMode { off, on };

enum class RestoreScope { outside_test_mode, every_mode };

struct PanicRestoreStep {
  RestoreScope scope = RestoreScope::every_mode;
  // Gets the data directory. Runs on the failing thread while other threads go on: it must take no lock of
  // the application state. Its failures (an exception included) are ignored.
  std::function<void(const std::string& data_dir)> restore;
};

// Called once by start-up, after the log path is set; the steps run in the given order. Uncaught exceptions
// and core::fatal() then go through the hook before the runtime's own report.
void install_panic_hook(std::string data_dir, TestMode test_mode, std::vector<PanicRestoreStep> steps);

}  // namespace orivane::program
