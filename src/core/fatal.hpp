#pragma once
// Fatal errors: the end of the process when something cannot go on. `fatal()` and any exception that
// escapes a thread (std::terminate) run the one installed fatal hook on the failing thread, report the
// error on standard error the way the runtime does, and abort: nothing unwinds past it and no other thread
// gets to finish. Without an installed hook a fatal error is only reported.

#include <functional>
#include <string>
#include <string_view>

namespace orivane::core {

// Receives the error's description: the thread's name and where it happened, then a line break and the
// message. Runs once per process, for the first fatal error; a second one on another thread waits for the
// process to end, one raised inside the hook ends it at once.
using FatalHook = std::function<void(const std::string& description)>;

// Installs `hook` and makes uncaught exceptions fatal errors; the first call wins.
void install_fatal_hook(FatalHook hook);

// Where a fatal error was raised. Our own type, because clang 14 cannot compile std::source_location
// against GCC 12's standard library; the builtins below work in both compilers.
struct SourceLocation {
  const char* file = "";
  unsigned line = 0;

  static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

[[noreturn]] void fatal(std::string_view message, SourceLocation where = SourceLocation::current());

}  // namespace orivane::core
