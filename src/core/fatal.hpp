#pragma once
// Fatal errors: the end of the process when something cannot go on. `fatal()` and any exception that
// escapes a thread (std::terminate) run the one installed fatal hook on the failing thread, report the
// error on standard error the way the runtime does, and abort: nothing unwinds past it and no other thread
// gets to finish. Without an installed hook a fatal error is only reported.

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace orivane::core {

// Receives the error's description: the thread's name and where it happened, then a line break and the
// message. Runs once per process, for the first fatal error; a second one on another thread waits for the
// process to end, one raised inside the hook ends it at once.
using FatalHook = std::function<void(const std::string& description)>;

// Installs `hook` and makes uncaught exceptions fatal errors; the first call wins.
void install_fatal_hook(FatalHook hook);

[[noreturn]] void fatal(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace orivane::core
