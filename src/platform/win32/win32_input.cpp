// Input on Windows: WH_KEYBOARD_LL and WH_MOUSE_LL hooks on the calling thread's message loop, GetAsyncKeyState,
// SendInput with the extra information on every event, and thread hot keys (RegisterHotKey without a window).
#include <windows.h>

#include <mutex>
#include <vector>

#include "core/stop.hpp"
#include "platform/typing_panel.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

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

class Win32Input final : public Input {
 public:
  core::Result<void> run_hooks(const HookCallbacks& callbacks, const std::function<void()>& installed,
                               core::StopToken stop) override {
    make_message_queue();
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    HHOOK keyboard = ::SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_proc, module, 0);
    if (keyboard == nullptr) return last_error("cannot install the keyboard hook");
    HHOOK mouse = callbacks.mouse ? ::SetWindowsHookExW(WH_MOUSE_LL, mouse_proc, module, 0) : nullptr;
    thread_callbacks = &callbacks;
    if (installed) installed();
    message_loop(stop, nullptr);
    thread_callbacks = nullptr;
    if (mouse != nullptr) ::UnhookWindowsHookEx(mouse);
    ::UnhookWindowsHookEx(keyboard);
    return core::ok();
  }

  bool is_key_down(std::uint32_t vk) override {
    return vk >= 1 && vk <= 255 && (::GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0;
  }

  core::Result<void> send_keys(std::span<const KeyStep> steps, std::uint64_t extra) override {
    std::vector<INPUT> records(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      records[i].type = INPUT_KEYBOARD;
      records[i].ki.wVk = steps[i].vk;
      records[i].ki.dwFlags = steps[i].up ? KEYEVENTF_KEYUP : 0;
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
