// The program's icon in the notification area on Windows. A hidden top-level window of the window thread hears the
// icon (a message-only window would never hear "TaskbarCreated", which Explorer broadcasts when it starts anew and
// after which the icon is added again); its menu opens with TrackPopupMenuEx, the window in front first so that a
// click elsewhere closes it. The menu's loop runs on the window thread and goes on pumping every other window
// and the work handed to that thread while the menu is open.
// A program started at logon may run before the taskbar takes icons: a refused add keeps the window and is tried
// again every 2 s for a minute and at every "TaskbarCreated", so the program runs on without its icon meanwhile.
// The icon speaks the fourth version of the callback (the event in the low word of lparam, the anchor point in
// wparam), which also tells a keyboard's choice and the context-menu key; its tooltip is the standard one.
#include <windows.h>
// After windows.h: the notification area's calls and the system's icon at its metric.
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "core/log.hpp"
#include "platform/notify_icon.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/ui_thread.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_class.hpp"
#include "platform/win32/window_handle.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr wchar_t icon_window_class[] = L"OrivaneNotifyIcon";
constexpr UINT icon_id = 1;
constexpr UINT_PTR add_again_timer = 1;
constexpr UINT add_again_period_ms = 2000;
constexpr int add_again_attempts = 30;

// What the icon's window needs to answer its messages. Shared: an open menu keeps it (and its menu) until the
// menu's loop returns, even when the icon went meanwhile.
struct IconState : std::enable_shared_from_this<IconState> {
  IconState() = default;
  IconState(const IconState&) = delete;
  IconState& operator=(const IconState&) = delete;
  ~IconState() {
    if (menu != nullptr) ::DestroyMenu(menu);
    if (picture != nullptr) ::DestroyIcon(picture);
  }

  NotifyIconHandlers handlers;
  std::set<std::uint32_t> commands;
  HMENU menu = nullptr;
  HICON picture = nullptr;  // owned: made at the size of the window's DPI
  UINT taskbar_created = 0;
  // Set by the thread that removes the icon, which may not be the window thread: no add after it.
  std::atomic<bool> removed{false};
  // The window thread's own: whether the icon is in the notification area, and the adds still to try.
  bool added = false;
  int attempts_left = 0;
  std::mutex tooltip_lock;
  std::wstring tooltip;
};

// The name of the executable's first icon resource, its main icon.
struct FirstIconName {
  LPCWSTR name = nullptr;
  std::wstring text;  // a name that is a text, not a number
};

BOOL CALLBACK take_first_icon(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  auto& first = *reinterpret_cast<FirstIconName*>(found);
  if (IS_INTRESOURCE(name)) {
    first.name = name;
  } else {
    first.text = name;
    first.name = first.text.c_str();
  }
  return FALSE;
}

// The executable's main icon at the notification area's size for the window's DPI (the group's nearest picture),
// else the system's application icon at the system's small size; the caller owns it. Never a shared icon: the
// system keeps one of those per resource, whatever size was asked first.
HICON program_picture(HWND window) {
  const UINT dpi = window != nullptr ? ::GetDpiForWindow(window) : USER_DEFAULT_SCREEN_DPI;
  const HMODULE module = ::GetModuleHandleW(nullptr);
  FirstIconName first;
  ::EnumResourceNamesW(module, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, take_first_icon,
                       reinterpret_cast<LONG_PTR>(&first));
  if (first.name != nullptr) {
    if (auto* picture =
            static_cast<HICON>(::LoadImageW(module, first.name, IMAGE_ICON, ::GetSystemMetricsForDpi(SM_CXSMICON, dpi),
                                            ::GetSystemMetricsForDpi(SM_CYSMICON, dpi), 0))) {
      return picture;
    }
  }
  HICON picture = nullptr;
  return SUCCEEDED(::LoadIconMetric(nullptr, MAKEINTRESOURCEW(32512) /* IDI_APPLICATION */, LIM_SMALL, &picture))
             ? picture
             : nullptr;
}

// Every add and change asks for the standard tooltip: with the fourth version the shell shows none without it, and
// a change that leaves it out turns it off again.
NOTIFYICONDATAW icon_data(HWND window, UINT flags) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = icon_id;
  data.uFlags = flags | NIF_SHOWTIP;
  return data;
}

void copy_tooltip(NOTIFYICONDATAW& data, std::wstring_view tooltip) {
  const std::size_t length = std::min(tooltip.size(), std::size(data.szTip) - 1);
  tooltip.copy(data.szTip, length);
  data.szTip[length] = L'\0';
}

bool add_icon(HWND window, IconState& state) {
  auto data = icon_data(window, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  data.uCallbackMessage = notify_icon_callback_message;
  data.hIcon = state.picture;
  {
    std::lock_guard guard(state.tooltip_lock);
    copy_tooltip(data, state.tooltip);
  }
  // An icon still in the area (a "TaskbarCreated" after a DPI change may find it there) takes the change instead.
  if (!::Shell_NotifyIconW(NIM_ADD, &data) && !::Shell_NotifyIconW(NIM_MODIFY, &data)) return false;
  data.uVersion = NOTIFYICON_VERSION_4;
  if (!::Shell_NotifyIconW(NIM_SETVERSION, &data)) {
    core::write_log(last_error("notification icon: the fourth version refused").message);
  }
  return true;
}

// Adds the icon, or keeps trying on a timer: a refusal never ends the program's start.
void add_or_try_again(HWND window, IconState& state) {
  if (state.removed) return;
  state.added = add_icon(window, state);
  if (state.added) {
    ::KillTimer(window, add_again_timer);
    return;
  }
  core::write_log(last_error("notification icon: the taskbar refused it").message +
                  "; trying again every 2 s for a minute");
  state.attempts_left = add_again_attempts;
  ::SetTimer(window, add_again_timer, add_again_period_ms, nullptr);
}

void try_again(HWND window, IconState& state) {
  if (state.removed) return;
  state.added = add_icon(window, state);
  if (state.added) core::write_log("notification icon: added after all");
  if (state.added || --state.attempts_left <= 0) {
    if (!state.added) {
      core::write_log(last_error("notification icon: not added").message + "; waiting for the taskbar to start anew");
    }
    ::KillTimer(window, add_again_timer);
  }
}

// The picture at the window's DPI now; the icon in the area shows it at once.
void reload_picture(HWND window, IconState& state) {
  HICON picture = program_picture(window);
  if (picture == nullptr) return;
  HICON earlier = std::exchange(state.picture, picture);
  if (state.added) {
    auto data = icon_data(window, NIF_ICON);
    data.hIcon = picture;
    ::Shell_NotifyIconW(NIM_MODIFY, &data);
  }
  if (earlier != nullptr) ::DestroyIcon(earlier);
}

void open_menu(HWND window, const IconState& state, POINT at) {
  const auto kept = state.shared_from_this();
  ::SetForegroundWindow(window);
  const UINT align = ::GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
  // The chosen command comes back as WM_COMMAND; the empty message after it lets the menu close properly when
  // the window loses the foreground.
  ::TrackPopupMenuEx(state.menu, align | TPM_RIGHTBUTTON, at.x, at.y, window, nullptr);
  ::PostMessageW(window, WM_NULL, 0, 0);
}

LRESULT CALLBACK icon_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<IconState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (state == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  if (message == notify_icon_callback_message) {
    if (const auto pointer = notify_icon_pointer(lparam)) {
      if (state->handlers.on_pointer) state->handlers.on_pointer(*pointer);
      // The icon's place (the pointer's, or the icon's for the context-menu key), in the fourth version's wparam.
      const POINT anchor{static_cast<short>(LOWORD(wparam)), static_cast<short>(HIWORD(wparam))};
      if (*pointer == NotifyIconPointer{NotifyIconPointer::Button::right, false}) open_menu(window, *state, anchor);
    }
    return 0;
  }
  if (message == WM_TIMER && wparam == add_again_timer) {
    try_again(window, *state);
    return 0;
  }
  if (message == WM_DPICHANGED) {
    reload_picture(window, *state);
    return 0;
  }
  if (message == WM_COMMAND) {
    const std::uint32_t command = LOWORD(wparam);
    if (HIWORD(wparam) == 0 && state->commands.contains(command) && state->handlers.on_command) {
      state->handlers.on_command(command);
    }
    return 0;
  }
  if (state->taskbar_created != 0 && message == state->taskbar_created) {
    // Explorer started anew, or the taskbar's DPI changed: the icon is gone and comes back at the new size.
    state->added = false;
    reload_picture(window, *state);
    add_or_try_again(window, *state);
    return 0;
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

core::Result<HMENU> make_menu(const std::vector<NotifyIconMenuEntry>& entries) {
  HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return last_error("making the notification icon's menu");
  for (const auto& entry : entries) {
    const bool added = entry.command == 0
                           ? ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) != FALSE
                           : ::AppendMenuW(menu, MF_STRING, entry.command, wide(entry.text).c_str()) != FALSE;
    if (!added) {
      auto error = last_error("adding an entry to the notification icon's menu");
      ::DestroyMenu(menu);
      return error;
    }
  }
  return menu;
}

// Runs on the window thread: the icon's window, then the icon (or the timer that adds it later).
core::Result<HWND> make_icon_window(IconState& state) {
  HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, icon_window_class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return last_error("making the notification icon's window");
  ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  // Explorer runs at a lower integrity level than an elevated start of this program.
  if (state.taskbar_created != 0) ::ChangeWindowMessageFilterEx(window, state.taskbar_created, MSGFLT_ALLOW, nullptr);
  reload_picture(window, state);
  add_or_try_again(window, state);
  return window;
}

// The icon leaves the notification area. The area knows it by its window and id, so any thread may ask: the end of
// the program removes it without waiting on a window thread that may not answer.
void delete_icon(HWND window, IconState& state) {
  state.removed = true;
  auto data = icon_data(window, 0);
  ::Shell_NotifyIconW(NIM_DELETE, &data);
}

// Runs on the window thread: an open menu ends, the icon leaves the notification area (again: an add may have come
// between), the window goes.
void remove_icon_window(HWND window, IconState& state) {
  ::EndMenu();
  ::KillTimer(window, add_again_timer);
  delete_icon(window, state);
  ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  ::DestroyWindow(window);
}

class Win32NotifyIcon final : public NotifyIcon {
 public:
  Win32NotifyIcon(UiThread& ui, std::shared_ptr<IconState> state) : m_ui(ui), m_state(std::move(state)) {}
  ~Win32NotifyIcon() override {
    if (m_window == nullptr) return;
    delete_icon(m_window, *m_state);
    (void)m_ui.run_teardown<void>([window = m_window, state = m_state] {
      remove_icon_window(window, *state);
      return core::ok();
    });
  }

  core::Result<void> start() {
    // The window thread fills the slot; should the answer come too late, the work after it takes the window down.
    auto slot = std::make_shared<HWND>(nullptr);
    auto made = m_ui.run<HWND>([state = m_state, slot]() -> core::Result<HWND> {
      auto window = make_icon_window(*state);
      if (window) *slot = *window;
      return window;
    });
    if (!made) {
      if (made.error().code == error_code::timeout) {
        (void)m_ui.post([state = m_state, slot] {
          if (*slot != nullptr) remove_icon_window(*slot, *state);
        });
      }
      return made.error();
    }
    m_window = *made;
    return core::ok();
  }

  core::Result<void> set_tooltip(std::string_view tooltip) override {
    auto data = icon_data(m_window, NIF_TIP);
    {
      std::lock_guard guard(m_state->tooltip_lock);
      m_state->tooltip = wide(tooltip);
      copy_tooltip(data, m_state->tooltip);
    }
    if (!::Shell_NotifyIconW(NIM_MODIFY, &data)) {
      return error_from(ERROR_INVALID_WINDOW_HANDLE, "changing the notification icon's tooltip");
    }
    return core::ok();
  }

  MenuHandle menu() const override {
    return {static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(m_state->menu))};
  }
  WindowHandle window() const override { return handle_of(m_window); }

 private:
  UiThread& m_ui;
  std::shared_ptr<IconState> m_state;
  HWND m_window = nullptr;
};

class Win32NotifyIcons final : public NotifyIcons {
 public:
  explicit Win32NotifyIcons(UiThread& ui) : m_ui(ui) {}

  core::Result<std::unique_ptr<NotifyIcon>> show(const NotifyIconSetup& setup, NotifyIconHandlers handlers) override {
    if (auto registered = register_window_class(icon_window_class, icon_procedure,
                                                "registering the notification icon's window class");
        !registered)
      return registered.error();
    auto menu = make_menu(setup.menu);
    if (!menu) return menu.error();
    auto state = std::make_shared<IconState>();
    state->handlers = std::move(handlers);
    state->menu = *menu;
    state->taskbar_created = ::RegisterWindowMessageW(L"TaskbarCreated");
    state->tooltip = wide(setup.tooltip);
    for (const auto& entry : setup.menu) {
      if (entry.command != 0) state->commands.insert(entry.command);
    }
    auto icon = std::make_unique<Win32NotifyIcon>(m_ui, std::move(state));
    if (auto started = icon->start(); !started) return started.error();
    return std::unique_ptr<NotifyIcon>(std::move(icon));
  }

 private:
  UiThread& m_ui;
};

}  // namespace

std::unique_ptr<NotifyIcons> make_win32_notify_icons(UiThread& ui) { return std::make_unique<Win32NotifyIcons>(ui); }

}  // namespace orivane::platform::win32
