// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include "platform/win32/end_request_window.hpp"

#include <atomic>

#include "core/thread.hpp"
#include "platform/types.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/ui_thread.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_class.hpp"

namespace orivane::platform::win32 {
namespace {

std::atomic<bool> watching{false};

// Runs the program's shutdown on a thread of its own and answers only once it is over, since Windows may end the
// process as soon as the answer comes. The window thread pumps meanwhile: the shutdown changes and destroys
// windows, which is work for the window thread.
void run_shutdown(const std::function<void()>& on_end) {
  Handle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!done) {
    on_end();
    return;
  }
  core::NamedThread shutdown("session-end", [&on_end, event = done.get()] {
    on_end();
    ::SetEvent(event);
  });
  UiThread::pump_until(done.get());
  shutdown.join();
}

// The window's procedure: agrees to the end of the session and, when it is decided, runs the program's shutdown.
LRESULT CALLBACK end_request_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* on_end = reinterpret_cast<std::function<void()>*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wparam != FALSE && on_end != nullptr) run_shutdown(*on_end);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

class SessionEndWatch final : public EndRequestWatch {
 public:
  SessionEndWatch(UiThread& ui, std::function<void()> on_end)
      : m_ui(ui), m_on_end(std::make_shared<std::function<void()>>(std::move(on_end))) {}
  ~SessionEndWatch() override {
    if (m_window != nullptr) {
      (void)m_ui.run_teardown<void>([window = m_window] {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        ::DestroyWindow(window);
        return core::ok();
      });
    }
    watching = false;
  }

  // A top-level window (message-only windows never hear the session's end), never shown.
  core::Result<void> start() {
    auto made = m_ui.run<HWND>([on_end = m_on_end]() -> core::Result<HWND> {
      HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, end_request_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
      if (window == nullptr) return last_error("cannot make the window that hears the end of the session");
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(on_end.get()));
      return window;
    });
    if (!made) return made.error();
    m_window = *made;
    return core::ok();
  }

 private:
  UiThread& m_ui;
  // Shared with the window's procedure, which may still hold it when a late answer left the window behind.
  std::shared_ptr<std::function<void()>> m_on_end;
  HWND m_window = nullptr;
};

}  // namespace

core::Result<std::unique_ptr<EndRequestWatch>> watch_session_end(UiThread& ui, std::function<void()> on_end) {
  if (watching.exchange(true)) return core::Error{error_code::already_exists, "the end request is watched already"};
  if (auto registered = register_window_class(end_request_class, end_request_procedure,
                                              "cannot register the window that hears the end of the session");
      !registered) {
    watching = false;
    return registered.error();
  }
  auto watch = std::make_unique<SessionEndWatch>(ui, std::move(on_end));
  if (auto started = watch->start(); !started) return started.error();
  return std::unique_ptr<EndRequestWatch>(std::move(watch));
}

}  // namespace orivane::platform::win32
