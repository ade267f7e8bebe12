// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include "platform/win32/end_request_window.hpp"

#include <atomic>
#include <future>

#include "core/thread.hpp"
#include "platform/types.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_class.hpp"

namespace orivane::platform::win32 {
namespace {

std::atomic<bool> watching{false};

// The window's procedure: agrees to the end of the session, and when it is decided runs the program's shutdown
// before answering, since Windows may end the process as soon as the answer comes.
LRESULT CALLBACK end_request_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* on_end = reinterpret_cast<std::function<void()>*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wparam != FALSE && on_end != nullptr) (*on_end)();
      return 0;
    case WM_CLOSE:
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

class SessionEndWatch final : public EndRequestWatch {
 public:
  explicit SessionEndWatch(std::function<void()> on_end) : m_on_end(std::move(on_end)) {}
  ~SessionEndWatch() override {
    if (m_window != nullptr) ::PostMessageW(m_window, WM_CLOSE, 0, 0);
    m_thread = core::NamedThread();
    watching = false;
  }

  // A top-level window (message-only windows never hear the session's end), never shown, with its own thread
  // pumping its messages.
  core::Result<void> start() {
    std::promise<core::Result<HWND>> made;
    auto made_window = made.get_future();
    m_thread = core::NamedThread("session-end", [this, &made] {
      HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, end_request_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
      if (window == nullptr) {
        made.set_value(last_error("cannot make the window that hears the end of the session"));
        return;
      }
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_on_end));
      made.set_value(window);
      MSG message{};
      while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    });
    auto window = made_window.get();
    if (!window) return window.error();
    m_window = *window;
    return core::ok();
  }

 private:
  std::function<void()> m_on_end;
  HWND m_window = nullptr;
  core::NamedThread m_thread;
};

}  // namespace

core::Result<std::unique_ptr<EndRequestWatch>> watch_session_end(std::function<void()> on_end) {
  if (watching.exchange(true)) return core::Error{error_code::already_exists, "the end request is watched already"};
  if (auto registered = register_window_class(end_request_class, end_request_procedure,
                                              "cannot register the window that hears the end of the session");
      !registered) {
    watching = false;
    return registered.error();
  }
  auto watch = std::make_unique<SessionEndWatch>(std::move(on_end));
  if (auto started = watch->start(); !started) return started.error();
  return std::unique_ptr<EndRequestWatch>(std::move(watch));
}

}  // namespace orivane::platform::win32
