// Input on Windows: WH_KEYBOARD_LL and WH_MOUSE_LL hooks on the calling thread's message loop, GetAsyncKeyState,
// SendInput with the extra information on every event, and thread hot keys (RegisterHotKey without a window).
// The system removes a low-level hook silently after its callbacks timed out a few times, which a locked session
// or a sleeping machine can bring about; so a hidden window of the hook thread installs them again after every
// unlock and resume, each new hook in before the one it replaces goes.
#include <mutex>
#include <string>
#include <vector>

#include "core/stop.hpp"
#include "platform/typing_panel.hpp"
#include "platform/win32/hook_system_calls.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_class.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr wchar_t hooks_window_class[] = L"OrivaneInputHooks";

// The hook procedures get no context pointer: the callbacks of the loop running on this thread.
thread_local const HookCallbacks* thread_callbacks = nullptr;

LRESULT CALLBACK keyboard_proc(int code, WPARAM message, LPARAM data) {
  if (code >= 0 && thread_callbacks != nullptr && thread_callbacks->keyboard) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
    KeyEvent event;
    event.vk = key->vkCode & 0xFF;
    event.up = message == WM_KEYUP || message == WM_SYSKEYUP;
    event.alt_down = (key->flags & LLKHF_ALTDOWN) != 0;
    event.injected = (key->flags & LLKHF_INJECTED) != 0;
    event.extended = (key->flags & LLKHF_EXTENDED) != 0;
    event.extra = static_cast<std::uint64_t>(key->dwExtraInfo);
    if (thread_callbacks->keyboard(event) == Verdict::swallow) return 1;
  }
  return ::CallNextHookEx(nullptr, code, message, data);
}

std::optional<MouseEvent> mouse_event_of(WPARAM message, const MSLLHOOKSTRUCT& data) {
  MouseEvent event;
  event.point = {data.pt.x, data.pt.y};
  const bool x2 = HIWORD(data.mouseData) == XBUTTON2;
  switch (message) {
    case WM_MOUSEMOVE:
      event.action = MouseAction::move;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      event.action = MouseAction::left;
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      event.action = MouseAction::right;
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      event.action = MouseAction::middle;
      break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
      event.action = x2 ? MouseAction::x2 : MouseAction::x1;
      break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      event.action = MouseAction::wheel;
      break;
    default:
      return std::nullopt;
  }
  event.up = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP || message == WM_XBUTTONUP;
  return event;
}

LRESULT CALLBACK mouse_proc(int code, WPARAM message, LPARAM data) {
  if (code >= 0 && thread_callbacks != nullptr && thread_callbacks->mouse) {
    if (const auto event = mouse_event_of(message, *reinterpret_cast<const MSLLHOOKSTRUCT*>(data))) {
      thread_callbacks->mouse(*event);
    }
  }
  return ::CallNextHookEx(nullptr, code, message, data);
}

// Gives the calling thread its message queue: before a stop can post to it; before a hook is announced, as the
// system passes an event by a hook whose thread has no queue yet; and before RegisterHotKey, as Wine's server
// files a thread hot key under the thread's queue as it is then, and a press of one registered without a queue
// brings the server down.
void make_message_queue() {
  MSG message{};
  ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
}

// Runs GetMessageW until WM_QUIT, which a stop request posts to this thread.
void message_loop(const core::StopToken& stop, const std::function<void(const MSG&)>& on_message) {
  make_message_queue();
  MSG message{};
  const DWORD thread = ::GetCurrentThreadId();
  core::StopCallback quit(stop, [thread] { ::PostThreadMessageW(thread, WM_QUIT, 0, 0); });
  while (!stop.stop_requested() && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (on_message) on_message(message);
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// The hooks of the loop running on this thread, held and installed again together.
class ThreadHooks {
 public:
  ThreadHooks(const HookSystemCalls& calls, bool with_mouse) : m_calls(calls), m_with_mouse(with_mouse) {}
  ThreadHooks(const ThreadHooks&) = delete;
  ThreadHooks& operator=(const ThreadHooks&) = delete;
  ~ThreadHooks() {
    if (m_mouse != nullptr) ::UnhookWindowsHookEx(m_mouse);
    if (m_keyboard != nullptr) ::UnhookWindowsHookEx(m_keyboard);
  }

  // Installs the keyboard hook, failing without it, and the mouse hook when wanted, whose refusal is reported.
  core::Result<void> install(const HookCallbacks& callbacks) {
    if (auto keyboard = replace(m_keyboard, WH_KEYBOARD_LL, keyboard_proc, "cannot install the keyboard hook");
        !keyboard) {
      return keyboard;
    }
    if (auto mouse = install_mouse(); !mouse && callbacks.report) callbacks.report(mouse.error().message);
    return core::ok();
  }

  // Every hook anew, each earlier one removed only once its successor is in: the system may have removed it
  // without a word, or not, and a hook kept is better than none. The hooks' calls reach this thread only through
  // its message loop, so no event comes while both are in.
  core::Result<void> install_again() {
    auto keyboard = replace(m_keyboard, WH_KEYBOARD_LL, keyboard_proc, "cannot install the keyboard hook");
    auto mouse = install_mouse();
    return !keyboard ? keyboard : mouse;
  }

 private:
  core::Result<void> install_mouse() {
    if (!m_with_mouse) return core::ok();
    return replace(m_mouse, WH_MOUSE_LL, mouse_proc, "the mouse hook was refused");
  }

  core::Result<void> replace(HHOOK& held, int kind, HOOKPROC procedure, std::string_view context) {
    const HHOOK fresh = m_calls.set_hook(kind, procedure, ::GetModuleHandleW(nullptr), 0);
    if (fresh == nullptr) return last_error(context);
    if (held != nullptr) ::UnhookWindowsHookEx(held);
    held = fresh;
    return core::ok();
  }

  const HookSystemCalls& m_calls;
  bool m_with_mouse;
  HHOOK m_keyboard = nullptr;
  HHOOK m_mouse = nullptr;
};

// Asks for the session's lock and unlock notices for the hook thread's window, and while the system refuses
// them (its session services start after the programs of an early logon), asks again on a timer.
class SessionNotices {
 public:
  SessionNotices(const HookSystemCalls& calls, const HookCallbacks& callbacks)
      : m_calls(calls), m_callbacks(callbacks) {}
  SessionNotices(const SessionNotices&) = delete;
  SessionNotices& operator=(const SessionNotices&) = delete;
  ~SessionNotices() { stop(); }

  void ask(HWND window) {
    m_window = window;
    if (register_now()) return;
    report(last_error("the session's unlock notices were refused").message + "; asking again every " +
           std::to_string(m_calls.retry_period_ms / 1000) + " s, " + std::to_string(m_calls.retries) + " times");
    m_retries_left = m_calls.retries;
    ::SetTimer(window, retry_timer, m_calls.retry_period_ms, nullptr);
  }

  // Before the window goes.
  void stop() {
    if (m_window == nullptr) return;
    if (m_registered) ::WTSUnRegisterSessionNotification(m_window);
    ::KillTimer(m_window, retry_timer);
    m_window = nullptr;
    m_registered = false;
  }

  bool is_retry(UINT message, WPARAM wparam) const { return message == WM_TIMER && wparam == retry_timer; }

  void ask_again() {
    if (register_now()) {
      ::KillTimer(m_window, retry_timer);
      report("the session's unlock notices are heard after all");
    } else if (--m_retries_left <= 0) {
      report(last_error("the session's unlock notices stay refused").message +
             "; the hooks are installed again only after a resume");
      ::KillTimer(m_window, retry_timer);
    }
  }

 private:
  static constexpr UINT_PTR retry_timer = 1;

  bool register_now() {
    m_registered = m_calls.register_session_notices(m_window, NOTIFY_FOR_THIS_SESSION) != FALSE;
    return m_registered;
  }
  void report(const std::string& line) const {
    if (m_callbacks.report) m_callbacks.report(line);
  }

  const HookSystemCalls& m_calls;
  const HookCallbacks& m_callbacks;
  HWND m_window = nullptr;
  bool m_registered = false;
  int m_retries_left = 0;
};

// What the hooks window's procedure works on: the hooks and the session's notices of the loop on this thread.
struct HookThreadState {
  ThreadHooks& hooks;
  SessionNotices& session;
};
thread_local HookThreadState* thread_state = nullptr;

bool is_unlock_or_resume(UINT message, WPARAM wparam) {
  return (message == WM_WTSSESSION_CHANGE && wparam == WTS_SESSION_UNLOCK) ||
         (message == WM_POWERBROADCAST && (wparam == PBT_APMRESUMEAUTOMATIC || wparam == PBT_APMRESUMESUSPEND));
}

LRESULT CALLBACK hooks_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (thread_state != nullptr && thread_state->session.is_retry(message, wparam)) {
    thread_state->session.ask_again();
    return 0;
  }
  if (is_unlock_or_resume(message, wparam) && thread_state != nullptr) {
    const auto installed = thread_state->hooks.install_again();
    if (thread_callbacks != nullptr && thread_callbacks->reinstalled) thread_callbacks->reinstalled(installed);
    return message == WM_POWERBROADCAST ? TRUE : 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// A hidden top-level window of the hook thread (a message-only one hears no power broadcast) that hears the
// session's unlock and the machine's resume; none when it cannot be made, which is reported, and the hooks run
// without it.
class HooksWindow {
 public:
  HooksWindow(SessionNotices& session, const HookCallbacks& callbacks) : m_session(session) {
    if (auto registered = register_window_class(hooks_window_class, hooks_window_procedure,
                                                "cannot register the input hooks' window class");
        !registered) {
      report_missing(callbacks, registered.error());
      return;
    }
    m_window = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, hooks_window_class, L"", WS_POPUP, 0, 0, 0, 0,
                                 nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (m_window == nullptr) {
      report_missing(callbacks, last_error("cannot make the input hooks' window"));
      return;
    }
    m_session.ask(m_window);
  }
  HooksWindow(const HooksWindow&) = delete;
  HooksWindow& operator=(const HooksWindow&) = delete;
  ~HooksWindow() {
    m_session.stop();
    if (m_window != nullptr) ::DestroyWindow(m_window);
  }

 private:
  static void report_missing(const HookCallbacks& callbacks, const core::Error& error) {
    if (callbacks.report) {
      callbacks.report(error.message + "; the hooks are not installed again after an unlock or a resume");
    }
  }

  SessionNotices& m_session;
  HWND m_window = nullptr;
};

class Win32Input final : public Input {
 public:
  explicit Win32Input(const HookSystemCalls& calls) : m_calls(calls) {}

  core::Result<void> run_hooks(const HookCallbacks& callbacks, const std::function<void()>& installed,
                               core::StopToken stop) override {
    make_message_queue();
    ThreadHooks hooks(m_calls, static_cast<bool>(callbacks.mouse));
    if (auto ready = hooks.install(callbacks); !ready) return ready;
    thread_callbacks = &callbacks;
    {
      SessionNotices session(m_calls, callbacks);
      HookThreadState state{hooks, session};
      thread_state = &state;
      {
        const HooksWindow listener(session, callbacks);
        if (installed) installed();
        message_loop(stop, nullptr);
      }
      thread_state = nullptr;
    }
    thread_callbacks = nullptr;
    return core::ok();
  }

  bool is_key_down(std::uint32_t vk) override {
    return vk >= 1 && vk <= 255 && (::GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0;
  }

  core::Result<void> send_keys(std::span<const KeyStep> steps, std::uint64_t extra) override {
    std::vector<INPUT> records(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      records[i].type = INPUT_KEYBOARD;
      // With the scan code and the extended flag, as a keyboard sends it: programs that read scan codes (games,
      // remote desktops) and the system's own tell Right from keypad 6 and right Ctrl from left only by them.
      records[i].ki.wVk = steps[i].vk;
      records[i].ki.wScan = static_cast<WORD>(::MapVirtualKeyW(steps[i].vk, MAPVK_VK_TO_VSC) & 0xFF);
      records[i].ki.dwFlags =
          (steps[i].up ? KEYEVENTF_KEYUP : 0) | (is_extended_key(steps[i].vk) ? KEYEVENTF_EXTENDEDKEY : 0);
      records[i].ki.dwExtraInfo = static_cast<ULONG_PTR>(extra);
    }
    if (records.empty()) return core::ok();
    if (::SendInput(static_cast<UINT>(records.size()), records.data(), sizeof(INPUT)) == 0) {
      return last_error("the system refused the keys");
    }
    return core::ok();
  }

  void run_hotkeys(const std::vector<HotKeyRegistration>& hotkeys,
                   const std::function<void(const std::vector<int>& failed)>& registered,
                   const std::function<void(int id)>& pressed, core::StopToken stop) override {
    make_message_queue();
    std::vector<int> failed;
    std::vector<int> held;
    for (const auto& hotkey : hotkeys) {
      const UINT modifiers = (hotkey.ctrl ? MOD_CONTROL : 0) | (hotkey.alt ? MOD_ALT : 0) |
                             (hotkey.shift ? MOD_SHIFT : 0) | (hotkey.win ? MOD_WIN : 0) | MOD_NOREPEAT;
      if (::RegisterHotKey(nullptr, hotkey.id, modifiers, hotkey.vk)) {
        held.push_back(hotkey.id);
      } else {
        failed.push_back(hotkey.id);
      }
    }
    if (registered) registered(failed);
    message_loop(stop, [&](const MSG& message) {
      if (message.message == WM_HOTKEY && pressed) pressed(static_cast<int>(message.wParam));
    });
    for (const int id : held) ::UnregisterHotKey(nullptr, id);
  }

 private:
  HookSystemCalls m_calls;
};

}  // namespace

}  // namespace orivane::platform::win32

namespace orivane::platform {

// The real keyboard is typed on by hand.
std::unique_ptr<TypingPanel> make_typing_panel(Input&) { return nullptr; }

}  // namespace orivane::platform

namespace orivane::platform::win32 {

std::unique_ptr<Input> make_win32_input(const HookSystemCalls& calls) { return std::make_unique<Win32Input>(calls); }

std::unique_ptr<Input> make_win32_input() { return make_win32_input(HookSystemCalls{}); }

}  // namespace orivane::platform::win32
