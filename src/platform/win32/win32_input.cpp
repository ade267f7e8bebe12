// Input on Windows: WH_KEYBOARD_LL and WH_MOUSE_LL hooks on the calling thread's message loop, GetAsyncKeyState,
// SendInput with the extra information on every event, and thread hot keys (RegisterHotKey without a window).
// The system removes a low-level hook silently after its callbacks timed out a few times, which a locked session
// or a sleeping machine can bring about; so a hidden window of the hook thread installs them again after every
// unlock and resume.
#include <windows.h>
// After windows.h: the session's lock and unlock notices.
#include <wtsapi32.h>

#include <mutex>
#include <utility>
#include <vector>

#include "core/stop.hpp"
#include "platform/typing_panel.hpp"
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
  explicit ThreadHooks(bool with_mouse) : m_with_mouse(with_mouse) {}
  ThreadHooks(const ThreadHooks&) = delete;
  ThreadHooks& operator=(const ThreadHooks&) = delete;
  ~ThreadHooks() { remove(); }

  bool install() {
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    m_keyboard = ::SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_proc, module, 0);
    if (m_keyboard == nullptr) return false;
    if (m_with_mouse) m_mouse = ::SetWindowsHookExW(WH_MOUSE_LL, mouse_proc, module, 0);
    return true;
  }
  void remove() {
    if (m_mouse != nullptr) ::UnhookWindowsHookEx(m_mouse);
    if (m_keyboard != nullptr) ::UnhookWindowsHookEx(m_keyboard);
    m_mouse = m_keyboard = nullptr;
  }
  // The hooks' calls reach this thread only through its message loop, so no event comes between the two.
  bool install_again() {
    const HHOOK keyboard = std::exchange(m_keyboard, nullptr);
    const HHOOK mouse = std::exchange(m_mouse, nullptr);
    const bool installed = install();
    if (mouse != nullptr) ::UnhookWindowsHookEx(mouse);
    if (keyboard != nullptr) ::UnhookWindowsHookEx(keyboard);
    return installed;
  }

 private:
  bool m_with_mouse;
  HHOOK m_keyboard = nullptr;
  HHOOK m_mouse = nullptr;
};

thread_local ThreadHooks* thread_hooks = nullptr;

bool is_unlock_or_resume(UINT message, WPARAM wparam) {
  return (message == WM_WTSSESSION_CHANGE && wparam == WTS_SESSION_UNLOCK) ||
         (message == WM_POWERBROADCAST && (wparam == PBT_APMRESUMEAUTOMATIC || wparam == PBT_APMRESUMESUSPEND));
}

LRESULT CALLBACK hooks_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (is_unlock_or_resume(message, wparam) && thread_hooks != nullptr) {
    if (thread_hooks->install_again() && thread_callbacks != nullptr && thread_callbacks->reinstalled) {
      thread_callbacks->reinstalled();
    }
    return message == WM_POWERBROADCAST ? TRUE : 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

// A hidden top-level window of the hook thread (a message-only one hears no power broadcast) that hears the
// session's unlock and the machine's resume; none when it cannot be made, and the hooks run without it.
class HooksWindow {
 public:
  HooksWindow() {
    if (!register_window_class(hooks_window_class, hooks_window_procedure, "registering the input hooks' class")) {
      return;
    }
    m_window = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, hooks_window_class, L"", WS_POPUP, 0, 0, 0, 0,
                                 nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (m_window != nullptr) m_session = ::WTSRegisterSessionNotification(m_window, NOTIFY_FOR_THIS_SESSION) != FALSE;
  }
  HooksWindow(const HooksWindow&) = delete;
  HooksWindow& operator=(const HooksWindow&) = delete;
  ~HooksWindow() {
    if (m_session) ::WTSUnRegisterSessionNotification(m_window);
    if (m_window != nullptr) ::DestroyWindow(m_window);
  }

 private:
  HWND m_window = nullptr;
  bool m_session = false;
};

class Win32Input final : public Input {
 public:
  core::Result<void> run_hooks(const HookCallbacks& callbacks, const std::function<void()>& installed,
                               core::StopToken stop) override {
    make_message_queue();
    ThreadHooks hooks(static_cast<bool>(callbacks.mouse));
    if (!hooks.install()) return last_error("cannot install the keyboard hook");
    thread_callbacks = &callbacks;
    thread_hooks = &hooks;
    {
      const HooksWindow listener;
      if (installed) installed();
      message_loop(stop, nullptr);
    }
    thread_hooks = nullptr;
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
};

}  // namespace

}  // namespace orivane::platform::win32

namespace orivane::platform {

// The real keyboard is typed on by hand.
std::unique_ptr<TypingPanel> make_typing_panel(Input&) { return nullptr; }

}  // namespace orivane::platform

namespace orivane::platform::win32 {

std::unique_ptr<Input> make_win32_input() { return std::make_unique<Win32Input>(); }

}  // namespace orivane::platform::win32
