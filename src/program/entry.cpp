/*
 * Turns the command line into one mode value and visits it with ModeRunner, where the overload for
 * that mode runs it and ends the process. Helper modes come back with a result or an exit code,
 * which becomes the process's status here; the desktop application ends the process itself. The
 * standard streams are connected first, before any mode can print.
 */
#include "program/entry.hpp"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/thread.hpp"
#include "platform/message_boxes.hpp"
#include "platform/process_heap.hpp"
#include "platform/standard_streams.hpp"
#include "program/desktop_app.hpp"
#include "program/helper_modes.hpp"
#include "program/modes.hpp"
#include "program/program_texts.hpp"

namespace orivane::program {
namespace {

[[noreturn]] void end_taskbar_guard_with_failure(const std::string& reason) {
  std::cerr << "Taskbar guard: " << reason << std::endl;
  std::exit(1);
}

// The text a person asked for, on standard output and, on Windows, whose program may have no console, in a message.
[[noreturn]] void tell_and_end(const std::string& text) {
  std::cout << text << std::flush;
  platform::show_message_without_platform("Orivane", text, platform::MessageKind::information);
  std::exit(0);
}

// std::visit needs a call operator for each mode select_mode can give, so a new mode without one
// does not compile.
struct ModeRunner {
  [[noreturn]] void operator()(const DesktopApplicationMode&) const { run_desktop_application(); }
  [[noreturn]] void operator()(const UsageMode&) const { tell_and_end(usage_text()); }
  [[noreturn]] void operator()(const VersionMode&) const { tell_and_end(version_text()); }
  [[noreturn]] void operator()(const TaskbarGuardArgumentError& error) const {
    end_taskbar_guard_with_failure(error.reason);
  }
  [[noreturn]] void operator()(const TaskbarGuardMode& mode) const {
    const core::Result<void> ended = run_taskbar_guard(mode);
    if (!ended) end_taskbar_guard_with_failure(ended.error().message);
    std::exit(0);
  }
  // Ends with status 1 and prints nothing, unlike the taskbar guard's argument error, which writes
  // its reason to standard error.
  [[noreturn]] void operator()(const HookRelayArgumentError&) const { std::exit(1); }
  [[noreturn]] void operator()(const HookRelayMode& mode) const { std::exit(run_hook_relay(mode)); }
  [[noreturn]] void operator()(const DesktopGuardMode& mode) const { std::exit(run_desktop_guard(mode)); }
  [[noreturn]] void operator()(const ShellMenuHostMode& mode) const { std::exit(run_shell_menu_host(mode)); }
};

}  // namespace

void program_entry(int argc, char** argv) {
  platform::connect_standard_streams();
  platform::tune_process_heap();
  core::set_current_thread_name("main");
  // The program's own name stays at index 0, so one option on the command line gives two entries,
  // the option at index 1.
  const std::vector<std::string> arguments(argv, argv + argc);
  std::visit(ModeRunner{}, select_mode(arguments));
  std::abort();  // every mode ends the process
}

}  // namespace orivane::program
