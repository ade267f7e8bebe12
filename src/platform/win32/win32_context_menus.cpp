// Explorer's context menus on Windows: the item's IContextMenu from its parent folder, filled into a popup
// menu, read by position; the hidden owner window passes the menu messages to the handlers while a menu is
// tracked. Everything that reaches a handler runs on the window thread, which joined the apartment
// (OleInitialize) and owns the window: the handlers' objects live there, and a menu's owner must be the tracking
// thread's. The calling thread waits as long as it takes, as it waits on the user's choice; the window thread
// pumps its other windows and the work other threads hand it meanwhile, inside the menu's own loop.
// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>
#include <shobjidl.h>
// clang-format on

#include <type_traits>
#include <vector>

#include "platform/context_menus.hpp"
#include "platform/win32/bitmap_pixels.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/shell_items.hpp"
#include "platform/win32/ui_thread.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_handle.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr UINT text_buffer_units = 260;
constexpr UINT verb_buffer_units = 128;
constexpr wchar_t host_class[] = L"OrivaneShellMenuHost";

// The handler of the menu being tracked, for the window procedure; only the window thread touches it.
IContextMenu* current_context_menu = nullptr;

HMENU to_menu(MenuHandle menu) { return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(menu.value)); }
MenuHandle from_menu(HMENU menu) { return MenuHandle{reinterpret_cast<std::uintptr_t>(menu)}; }
WindowHandle from_window(HWND window) { return WindowHandle{reinterpret_cast<std::uintptr_t>(window)}; }

// The system's words for a failed call and its number; a failed method of a handler, which may be any program's,
// is described by the handler's own words when it keeps them for that interface.
core::Error failure(HRESULT result, IUnknown* object = nullptr, REFIID interface_id = IID_IUnknown) {
  return core::Error{static_cast<int>(result), hresult_message(result, object, interface_id) + hresult_number(result)};
}

LRESULT CALLBACK host_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const bool menu_message =
      message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_MENUCHAR || message == WM_INITMENUPOPUP;
  if (menu_message && current_context_menu != nullptr) {
    ComPtr<IContextMenu3> third;
    if (SUCCEEDED(current_context_menu->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(third.out())))) {
      LRESULT result = 0;
      if (SUCCEEDED(third->HandleMenuMsg2(message, wparam, lparam, &result))) return result;
    } else {
      ComPtr<IContextMenu2> second;
      if (SUCCEEDED(current_context_menu->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(second.out()))) &&
          SUCCEEDED(second->HandleMenuMsg(message, wparam, lparam))) {
        return 0;
      }
    }
  }
  return ::DefWindowProcW(window, message, wparam, lparam);
}

void fill_entry_info(const NewMenuEntry& entry, std::wstring& text, MENUITEMINFOW& info) {
  text = wide(entry.text);
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | (entry.submenu ? MIIM_SUBMENU : 0u);
  info.fType = entry.separator ? MFT_SEPARATOR : MFT_STRING;
  info.fState = entry.disabled ? MFS_DISABLED : MFS_ENABLED;
  info.wID = entry.id;
  info.hSubMenu = to_menu(entry.submenu);
  info.dwTypeData = text.data();
  info.cch = static_cast<UINT>(text.size());
}

// Runs `work` on the window thread and waits for it however long it takes.
template <typename Work>
auto on_window_thread(UiThread& ui, Work work) {
  using T = decltype(work());
  if constexpr (std::is_void_v<T>) {
    (void)ui.run_until_done<void>([&] {
      work();
      return core::ok();
    });
  } else {
    return ui.run_until_done<T>([&]() -> core::Result<T> { return work(); }).value();
  }
}

class Win32ShellMenu final : public ShellMenu {
 public:
  Win32ShellMenu(UiThread& ui, IContextMenu* handler, HMENU menu, HWND owner)
      : m_ui(ui), m_handler(handler), m_menu(menu), m_owner(owner) {}
  ~Win32ShellMenu() override {
    ::DestroyMenu(m_menu);
    on_window_thread(m_ui, [this] { m_handler->Release(); });
  }

  MenuHandle menu() override { return from_menu(m_menu); }

  void fill_submenu(MenuHandle submenu, int position) override {
    on_window_thread(m_ui, [&] { fill_submenu_here(submenu, position); });
  }

  core::Result<std::string> verb(std::uint32_t id) override {
    return on_window_thread(m_ui, [&] { return verb_here(id); });
  }

  core::Result<void> invoke(std::uint32_t id, Point at, bool shift) override {
    return m_ui.run_until_done<void>([&] { return invoke_here(id, at, shift); });
  }

  std::uint32_t track(Point at) override {
    return on_window_thread(m_ui, [&] { return track_here(at); });
  }

 private:
  void fill_submenu_here(MenuHandle submenu, int position) {
    const auto wparam = reinterpret_cast<WPARAM>(to_menu(submenu));
    ComPtr<IContextMenu3> third;
    if (SUCCEEDED(m_handler->QueryInterface(IID_IContextMenu3, reinterpret_cast<void**>(third.out())))) {
      (void)third->HandleMenuMsg2(WM_INITMENUPOPUP, wparam, static_cast<LPARAM>(position), nullptr);
      return;
    }
    ComPtr<IContextMenu2> second;
    if (SUCCEEDED(m_handler->QueryInterface(IID_IContextMenu2, reinterpret_cast<void**>(second.out())))) {
      (void)second->HandleMenuMsg(WM_INITMENUPOPUP, wparam, static_cast<LPARAM>(position));
    }
  }

  core::Result<std::string> verb_here(std::uint32_t id) {
    wchar_t buffer[verb_buffer_units] = {};
    const HRESULT result =
        m_handler->GetCommandString(id - 1, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(buffer), verb_buffer_units);
    if (FAILED(result)) return failure(result, m_handler, IID_IContextMenu);
    const std::wstring_view text(buffer, verb_buffer_units);
    const auto end = text.find(L'\0');
    // A verb that fills the buffer without its end is cut, so it names nothing.
    return end == std::wstring_view::npos ? std::string() : narrow(text.substr(0, end));
  }

  core::Result<void> invoke_here(std::uint32_t id, Point at, bool shift) {
    CMINVOKECOMMANDINFOEX info{};
    info.cbSize = sizeof info;
    info.fMask = CMIC_MASK_UNICODE | CMIC_MASK_ASYNCOK | CMIC_MASK_PTINVOKE | (shift ? CMIC_MASK_SHIFT_DOWN : 0u);
    info.hwnd = m_owner;
    info.lpVerb = MAKEINTRESOURCEA(id - 1);
    info.lpVerbW = MAKEINTRESOURCEW(id - 1);
    info.nShow = SW_SHOWNORMAL;
    info.ptInvoke = POINT{at.x, at.y};
    const HRESULT result = m_handler->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
    if (FAILED(result)) return failure(result, m_handler, IID_IContextMenu);
    return core::ok();
  }

  std::uint32_t track_here(Point at) {
    current_context_menu = m_handler;
    const BOOL chosen = ::TrackPopupMenuEx(m_menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, m_owner, nullptr);
    current_context_menu = nullptr;
    ::PostMessageW(m_owner, WM_NULL, 0, 0);
    return chosen > 0 ? static_cast<std::uint32_t>(chosen) : 0;
  }

  UiThread& m_ui;
  IContextMenu* m_handler;
  HMENU m_menu;
  HWND m_owner;
};

class Win32ContextMenus final : public ContextMenus {
 public:
  explicit Win32ContextMenus(UiThread& ui) : m_ui(ui) {}

  ShellMenuBuild build(std::string_view path, bool extended) override {
    const HWND owner = hwnd_of(owner_window());
    return on_window_thread(m_ui, [&] { return build_here(owner, path, extended); });
  }

  int count(MenuHandle menu) override { return ::GetMenuItemCount(to_menu(menu)); }

  core::Result<MenuEntry> entry(MenuHandle menu, int position) override {
    wchar_t text[text_buffer_units] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE;
    info.dwTypeData = text;
    info.cch = text_buffer_units - 1;
    if (!::GetMenuItemInfoW(to_menu(menu), static_cast<UINT>(position), TRUE, &info)) return last_error("menu entry");
    MenuEntry out;
    out.separator = (info.fType & MFT_SEPARATOR) != 0;
    out.text = narrow(std::wstring_view(text, std::min<UINT>(info.cch, text_buffer_units - 1)));
    out.id = info.wID;
    out.state = info.fState;
    if (info.hSubMenu != nullptr && info.hSubMenu != reinterpret_cast<HMENU>(-1))
      out.submenu = from_menu(info.hSubMenu);
    // Small values name the system's predefined pictures, and the all-ones value an owner-drawn one.
    const auto picture = reinterpret_cast<std::uintptr_t>(info.hbmpItem);
    if (picture >= 64 && info.hbmpItem != HBMMENU_CALLBACK) out.bitmap = bitmap_pixels(info.hbmpItem);
    return out;
  }

  core::Result<MenuHandle> create_popup() override {
    const HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return last_error("CreatePopupMenu");
    return from_menu(menu);
  }

  core::Result<void> append(MenuHandle menu, const NewMenuEntry& entry) override {
    return insert(menu, ::GetMenuItemCount(to_menu(menu)), entry);
  }

  core::Result<void> insert(MenuHandle menu, int position, const NewMenuEntry& entry) override {
    std::wstring text;
    MENUITEMINFOW info{};
    fill_entry_info(entry, text, info);
    if (!::InsertMenuItemW(to_menu(menu), static_cast<UINT>(position), TRUE, &info))
      return last_error("InsertMenuItem");
    return core::ok();
  }

  core::Result<void> remove(MenuHandle menu, int position) override {
    if (!::RemoveMenu(to_menu(menu), static_cast<UINT>(position), MF_BYPOSITION)) return last_error("RemoveMenu");
    return core::ok();
  }

  void destroy(MenuHandle menu) override { ::DestroyMenu(to_menu(menu)); }

  WindowHandle owner_window() override {
    return on_window_thread(m_ui, [this] {
      if (m_owner == nullptr) {
        (void)::OleInitialize(nullptr);
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = host_window_procedure;
        window_class.hInstance = ::GetModuleHandleW(nullptr);
        window_class.lpszClassName = host_class;
        (void)::RegisterClassExW(&window_class);
        m_owner = ::CreateWindowExW(WS_EX_TOOLWINDOW, host_class, L"Orivane", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
      }
      return from_window(m_owner);
    });
  }

  std::optional<WindowHandle> foreground() override {
    const HWND window = ::GetForegroundWindow();
    return window != nullptr ? std::optional(from_window(window)) : std::nullopt;
  }
  void set_foreground(WindowHandle window) override { ::SetForegroundWindow(hwnd_of(window)); }
  void allow_foreground(std::uint32_t process_id) override { ::AllowSetForegroundWindow(process_id); }
  // The key state as the thread that ran the menu saw it.
  bool shift_down() override {
    return on_window_thread(m_ui, [] { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; });
  }
  // The clipboard was filled by a command run on the window thread; only that thread can flush it.
  void flush_clipboard() override {
    on_window_thread(m_ui, [] { (void)::OleFlushClipboard(); });
  }

  void pump_messages() override {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }

  bool own_window_visible() override {
    bool found = false;
    ::EnumWindows(
        [](HWND window, LPARAM flag) -> BOOL {
          DWORD process = 0;
          ::GetWindowThreadProcessId(window, &process);
          if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) {
            *reinterpret_cast<bool*>(flag) = true;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }

 private:
  ShellMenuBuild build_here(HWND owner, std::string_view path, bool extended) {
    auto name = shell_item_name(path);
    if (!name) return {nullptr, ShellMenuBuild::Failure::path, name.error()};
    PIDLIST_ABSOLUTE list = nullptr;
    HRESULT result = ::SHParseDisplayName(name->c_str(), nullptr, &list, 0, nullptr);
    if (FAILED(result) || list == nullptr) return {nullptr, ShellMenuBuild::Failure::path, failure(result)};
    ComPtr<IShellFolder> folder;
    PCUITEMID_CHILD last = nullptr;
    result = ::SHBindToParent(list, IID_IShellFolder, reinterpret_cast<void**>(folder.out()), &last);
    ComPtr<IContextMenu> handler;
    if (SUCCEEDED(result) && folder) {
      result =
          folder->GetUIObjectOf(owner, 1, &last, IID_IContextMenu, nullptr, reinterpret_cast<void**>(handler.out()));
    }
    ::CoTaskMemFree(list);
    if (FAILED(result) || !handler)
      return {nullptr, ShellMenuBuild::Failure::menu, failure(FAILED(result) ? result : 0)};
    const HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) {
      return {nullptr, ShellMenuBuild::Failure::menu, failure(HRESULT_FROM_WIN32(::GetLastError()))};
    }
    result = handler->QueryContextMenu(menu, 0, first_shell_command, last_shell_command,
                                       CMF_CANRENAME | (extended ? CMF_EXTENDEDVERBS : 0u));
    if (FAILED(result)) {
      ::DestroyMenu(menu);
      return {nullptr, ShellMenuBuild::Failure::menu, failure(result, handler.get(), IID_IContextMenu)};
    }
    IContextMenu* kept = handler.get();
    kept->AddRef();
    return {std::make_unique<Win32ShellMenu>(m_ui, kept, menu, owner), ShellMenuBuild::Failure::none, {}};
  }

  UiThread& m_ui;
  HWND m_owner = nullptr;
};

}  // namespace

std::unique_ptr<ContextMenus> make_win32_context_menus(UiThread& ui) { return std::make_unique<Win32ContextMenus>(ui); }

}  // namespace orivane::platform::win32
