// The file and folder dialogs on Windows: IFileOpenDialog, made and shown on a thread of its own that joins a
// single-threaded apartment (the dialog's objects and window need one, and the caller, a pool thread, may be in
// another apartment or none). The caller waits for that thread, as it waits for the person.
#include <objbase.h>
#include <shobjidl.h>
#include <windows.h>

#include <mutex>
#include <set>

#include "core/thread.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/win32/apartment.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/window_handle.hpp"

namespace orivane::platform::win32 {
namespace {

core::Result<void> checked(HRESULT result, std::string_view context) {
  if (FAILED(result)) return com_error(result, context);
  return core::ok();
}

// The item's file-system path; none for an item that has none (a library, a device).
std::optional<std::string> file_system_path(IShellItem& item) {
  PWSTR path = nullptr;
  if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  std::string text = narrow(path);
  ::CoTaskMemFree(path);
  return text;
}

core::Result<void> set_up(IFileDialog& dialog, const FileDialogSetup& setup) {
  DWORD options = 0;
  if (auto read = checked(dialog.GetOptions(&options), "reading the dialog's options"); !read) return read;
  if (auto set = checked(dialog.SetOptions(options | setup.options), "setting the dialog's options"); !set) return set;
  if (!setup.types.empty()) {
    std::vector<std::wstring> texts;
    for (const auto& type : setup.types) {
      texts.push_back(wide(type.name));
      texts.push_back(wide(type.patterns));
    }
    std::vector<COMDLG_FILTERSPEC> patterns;
    for (std::size_t i = 0; i < texts.size(); i += 2) patterns.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    if (auto set = checked(dialog.SetFileTypes(static_cast<UINT>(patterns.size()), patterns.data()),
                           "setting the dialog's file types");
        !set) {
      return set;
    }
    if (auto set = checked(dialog.SetFileTypeIndex(1), "choosing the dialog's file type"); !set) return set;
  }
  if (!setup.title.empty()) {
    if (auto set = checked(dialog.SetTitle(wide(setup.title).c_str()), "setting the dialog's title"); !set) return set;
  }
  if (!setup.folder.empty()) {
    // A folder that cannot be reached is left out: the dialog then opens where it chooses.
    ComPtr<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(wide_path(setup.folder).c_str(), nullptr, IID_IShellItem,
                                                reinterpret_cast<void**>(folder.out())))) {
      dialog.SetFolder(folder.get());
    }
  }
  return core::ok();
}

core::Result<void> make_dialog(const FileDialogRequest& request, ComPtr<IFileOpenDialog>& dialog) {
  if (auto made = checked(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                             reinterpret_cast<void**>(dialog.out())),
                          "making the file dialog");
      !made) {
    return made;
  }
  return set_up(*dialog.get(), file_dialog_setup(request));
}

core::Result<PreparedDialog> read_back(IFileDialog& dialog) {
  PreparedDialog prepared;
  DWORD options = 0;
  if (auto read = checked(dialog.GetOptions(&options), "reading the dialog's options"); !read) return read.error();
  prepared.options = options;
  UINT index = 0;
  if (SUCCEEDED(dialog.GetFileTypeIndex(&index))) prepared.type_index = index;
  ComPtr<IShellItem> folder;
  if (SUCCEEDED(dialog.GetFolder(folder.out())) && folder)
    prepared.folder = file_system_path(*folder.get()).value_or("");
  return prepared;
}

constexpr wchar_t stand_in_property[] = L"Orivane.DialogOwner";

// The window that owns the dialog. With an owner the dialog opens in front of it, although its thread is not the one
// the person's input went to. Windows activates a modal dialog's owner when the dialog ends, and activation brings
// a window to the front; so a window that is never to be activated (a no-activate window: the desktop's overlay,
// kept at the bottom) does not own the dialog itself. A hidden window of the dialog's thread stands in for it, over
// it and in its band: the dialog still opens over that window, and its end activates nothing of the desktop's.
class DialogOwner {
 public:
  explicit DialogOwner(std::optional<WindowHandle> asked) {
    HWND owner = asked ? hwnd_of(*asked) : nullptr;
    if (owner == nullptr || !::IsWindow(owner)) return;
    const auto ex_style = static_cast<DWORD>(::GetWindowLongPtrW(owner, GWL_EXSTYLE));
    if ((ex_style & WS_EX_NOACTIVATE) == 0) {
      m_window = owner;
      return;
    }
    RECT place{};
    ::GetWindowRect(owner, &place);
    m_stand_in = ::CreateWindowExW(WS_EX_TOOLWINDOW | (ex_style & WS_EX_TOPMOST), L"Static", L"", WS_POPUP, place.left,
                                   place.top, place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    if (m_stand_in != nullptr) ::SetPropW(m_stand_in, stand_in_property, reinterpret_cast<HANDLE>(1));
    m_window = m_stand_in;
  }
  ~DialogOwner() {
    if (m_stand_in == nullptr) return;
    ::RemovePropW(m_stand_in, stand_in_property);
    ::DestroyWindow(m_stand_in);
  }
  DialogOwner(const DialogOwner&) = delete;
  DialogOwner& operator=(const DialogOwner&) = delete;

  HWND window() const { return m_window; }

 private:
  HWND m_window = nullptr;
  HWND m_stand_in = nullptr;
};

core::Result<std::optional<std::string>> show(IFileOpenDialog& dialog, std::optional<WindowHandle> owner) {
  const DialogOwner dialog_owner(owner);
  const HRESULT shown = dialog.Show(dialog_owner.window());
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::optional<std::string>();
  if (FAILED(shown)) return com_error(shown, "showing the file dialog");
  ComPtr<IShellItem> chosen;
  if (FAILED(dialog.GetResult(chosen.out())) || !chosen) return std::optional<std::string>();
  return file_system_path(*chosen.get());
}

// Closes the dialog's windows; a stand-in owner goes only once its dialog ended.
BOOL CALLBACK close_window(HWND window, LPARAM) {
  if (::GetPropW(window, stand_in_property) == nullptr) ::PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

class Win32FileDialogs final : public FileDialogs {
 public:
  core::Result<std::optional<std::string>> choose(const FileDialogRequest& request) override {
    return on_dialog_thread<std::optional<std::string>>([&]() -> core::Result<std::optional<std::string>> {
      ComPtr<IFileOpenDialog> dialog;
      if (auto made = make_dialog(request, dialog); !made) return made.error();
      const auto open = hold_open();
      if (!open) return std::optional<std::string>();
      auto chosen = show(*dialog.get(), request.owner);
      let_go();
      return chosen;
    });
  }

  core::Result<PreparedDialog> prepare(const FileDialogRequest& request) override {
    return on_dialog_thread<PreparedDialog>([&]() -> core::Result<PreparedDialog> {
      ComPtr<IFileOpenDialog> dialog;
      if (auto made = make_dialog(request, dialog); !made) return made.error();
      return read_back(*dialog.get());
    });
  }

  void cancel_open() override {
    std::lock_guard guard(m_lock);
    m_cancelled = true;
    for (const DWORD thread : m_open) ::EnumThreadWindows(thread, close_window, 0);
  }

 private:
  template <typename Value, typename Work>
  core::Result<Value> on_dialog_thread(Work work) {
    core::Result<Value> result = core::user_error("the file dialog did not run");
    core::NamedThread thread("file-dialog", [&] {
      const Apartment apartment;
      result = work();
    });
    thread.join();
    return result;
  }

  // Counts the calling thread's dialog as open; false once the open dialogs were cancelled (the program ends).
  bool hold_open() {
    std::lock_guard guard(m_lock);
    if (m_cancelled) return false;
    m_open.insert(::GetCurrentThreadId());
    return true;
  }
  void let_go() {
    std::lock_guard guard(m_lock);
    m_open.erase(::GetCurrentThreadId());
  }

  std::mutex m_lock;
  std::set<DWORD> m_open;
  bool m_cancelled = false;
};

}  // namespace

std::unique_ptr<FileDialogs> make_win32_file_dialogs() { return std::make_unique<Win32FileDialogs>(); }

}  // namespace orivane::platform::win32
