#include "core/fatal.hpp"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <thread>

#include "core/thread.hpp"

namespace orivane::core {
namespace {

std::once_flag g_install_once;
FatalHook g_hook;
std::terminate_handler g_previous_terminate = nullptr;

std::atomic<bool> g_hook_claimed{false};
std::atomic<std::thread::id> g_hook_thread{};

std::string thread_label() {
  const std::string_view name = current_thread_name();
  return "thread '" + std::string(name.empty() ? "<unnamed>" : name) + "'";
}

std::string describe_current_exception() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return thread_label() + " ended the program without an exception:\nstd::terminate called";
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& error) {
    return thread_label() + " ended by an uncaught exception:\n" + error.what();
  } catch (...) {
    return thread_label() + " ended by an uncaught exception:\nan exception of unknown type";
  }
}

// Runs the hook for the first fatal error only. Another thread failing meanwhile waits here for the first
// to end the process; a failure inside the hook itself skips it, so the process still ends.
void run_hook_once(const std::string& description) noexcept {
  if (g_hook_claimed.exchange(true)) {
    if (g_hook_thread.load() == std::this_thread::get_id()) return;
    for (;;) std::this_thread::sleep_for(std::chrono::hours{1});
  }
  g_hook_thread.store(std::this_thread::get_id());
  if (!g_hook) return;
  try {
    g_hook(description);
  } catch (...) {
    // The process is ending whatever the hook does.
  }
}

[[noreturn]] void on_terminate() noexcept {
  run_hook_once(describe_current_exception());
  if (g_previous_terminate != nullptr) g_previous_terminate();  // reports the exception and aborts
  std::abort();
}

}  // namespace

void install_fatal_hook(FatalHook hook) {
  std::call_once(g_install_once, [&] {
    g_hook = std::move(hook);
    g_previous_terminate = std::set_terminate(on_terminate);
  });
}

void fatal(std::string_view message, SourceLocation where) {
  const std::string description =
      thread_label() + " failed at " + where.file + ":" + std::to_string(where.line) + ":\n" + std::string(message);
  run_hook_once(description);
  // Through the C++ stream, which on Windows writes a console's text as wide characters.
  std::cerr << "fatal error: " << description << std::endl;
  std::abort();
}

}  // namespace orivane::core
