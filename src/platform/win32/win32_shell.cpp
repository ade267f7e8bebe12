// The shell on Windows: shortcut files through the shell's link object, the program search path from the
// environment; what is done with one item (open, reveal, properties, version texts, icon) is in shell_items.cpp.
// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <knownfolders.h>
#include <shlguid.h>
// clang-format on

#include <cwchar>

#include "core/text.hpp"
#include "platform/shell.hpp"
#include "platform/types.hpp"
#include "platform/win32/apartment.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/shell_items.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_files.hpp"

namespace orivane::platform::win32 {
namespace {

using LinkText = HRESULT (STDMETHODCALLTYPE IShellLinkW::*)(LPWSTR, int);

std::string link_text(IShellLinkW& link, LinkText getter) {
  std::wstring text(INFOTIPSIZE, L'\0');
  if (FAILED((link.*getter)(text.data(), static_cast<int>(text.size())))) return {};
  text.resize(std::wcslen(text.c_str()));
  return narrow(text);
}

std::optional<std::string> environment(const wchar_t* name) {
  const DWORD length = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (length == 0) return std::nullopt;
  std::wstring value(length, L'\0');
  value.resize(::GetEnvironmentVariableW(name, value.data(), length));
  return narrow(value);
}

HRESULT create_link(ComPtr<IShellLinkW>& link) {
  return ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                            reinterpret_cast<void**>(link.out()));
}

// The item's name in the given form, strictly from UTF-16; none when the shell gives none.
std::optional<std::string> item_display_name(IShellItem& item, SIGDN form) {
  wchar_t* name = nullptr;
  if (FAILED(item.GetDisplayName(form, &name))) return std::nullopt;
  const std::wstring_view text(name);
  auto out =
      core::utf16_to_utf8_strict(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
  ::CoTaskMemFree(name);
  return out;
}

class Win32Shell final : public Shell {
 public:
  core::Result<void> open(const ShellOpen& request) override { return shell_open(request); }
  core::Result<void> reveal(std::string_view path) override { return shell_reveal(path); }
  core::Result<void> show_properties(std::string_view path) override { return shell_properties(path); }
  void notify_association_changed() override { ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

  core::Result<ShortcutLink> read_shortcut(std::string_view path) override {
    auto wide_name = system_path(path);
    if (!wide_name) return wide_name.error();
    const std::string context = "cannot read the shortcut " + std::string(path);
    Apartment apartment;
    ComPtr<IShellLinkW> link;
    HRESULT result = create_link(link);
    if (FAILED(result)) return com_error(result, context);
    ComPtr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.out()));
    if (SUCCEEDED(result)) result = file->Load(wide_name->c_str(), STGM_READ);
    if (FAILED(result)) return com_error(result, context);
    ShortcutLink out;
    std::wstring target(MAX_PATH * 4, L'\0');
    if (SUCCEEDED(link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH))) {
      target.resize(std::wcslen(target.c_str()));
      out.target = narrow(target);
    }
    out.arguments = link_text(*link.operator->(), &IShellLinkW::GetArguments);
    out.working_folder = link_text(*link.operator->(), &IShellLinkW::GetWorkingDirectory);
    out.description = link_text(*link.operator->(), &IShellLinkW::GetDescription);
    std::wstring icon(MAX_PATH * 4, L'\0');
    int icon_index = 0;
    if (SUCCEEDED(link->GetIconLocation(icon.data(), static_cast<int>(icon.size()), &icon_index))) {
      icon.resize(std::wcslen(icon.c_str()));
      out.icon_location = narrow(icon);
    }
    return out;
  }

  core::Result<void> write_shortcut(std::string_view path, const ShortcutLink& shortcut) override {
    auto wide_name = system_path(path);
    if (!wide_name) return wide_name.error();
    const std::string context = "cannot write the shortcut " + std::string(path);
    Apartment apartment;
    ComPtr<IShellLinkW> link;
    HRESULT result = create_link(link);
    if (FAILED(result)) return com_error(result, context);
    result = link->SetPath(wide_path(shortcut.target).c_str());
    if (SUCCEEDED(result)) result = link->SetArguments(wide(shortcut.arguments).c_str());
    if (SUCCEEDED(result)) result = link->SetWorkingDirectory(wide_path(shortcut.working_folder).c_str());
    if (SUCCEEDED(result)) result = link->SetDescription(wide(shortcut.description).c_str());
    if (SUCCEEDED(result) && !shortcut.icon_location.empty()) {
      result = link->SetIconLocation(wide_path(shortcut.icon_location).c_str(), 0);
    }
    ComPtr<IPersistFile> file;
    if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.out()));
    if (SUCCEEDED(result)) result = file->Save(wide_name->c_str(), TRUE);
    if (FAILED(result)) return com_error(result, context);
    return core::ok();
  }

  core::Result<VersionResource> version_resource(std::string_view path) override { return file_version_resource(path); }
  core::Result<Bitmap> item_icon(std::string_view path, std::uint32_t size) override {
    return shell_item_icon(path, size);
  }

  AppsFolderListing apps_folder() override {
    AppsFolderListing out;
    ComPtr<IShellItem> folder;
    HRESULT result = ::SHGetKnownFolderItem(FOLDERID_AppsFolder, KF_FLAG_DEFAULT, nullptr, IID_IShellItem,
                                            reinterpret_cast<void**>(folder.out()));
    if (FAILED(result)) {
      out.failure = com_error(result, "cannot open the Applications folder");
      return out;
    }
    ComPtr<IEnumShellItems> items;
    result = folder->BindToHandler(nullptr, BHID_EnumItems, IID_IEnumShellItems, reinterpret_cast<void**>(items.out()));
    if (FAILED(result)) {
      out.failure = com_error(result, "cannot list the Applications folder");
      return out;
    }
    for (;;) {
      ComPtr<IShellItem> item;
      ULONG fetched = 0;
      result = items->Next(1, item.out(), &fetched);
      if (FAILED(result)) {
        out.failure = com_error(result, "cannot read the Applications folder");
        return out;
      }
      if (result != S_OK || fetched == 0) return out;
      out.items.push_back({item_display_name(*item.operator->(), SIGDN_NORMALDISPLAY),
                           item_display_name(*item.operator->(), SIGDN_DESKTOPABSOLUTEPARSING)});
    }
  }

  std::vector<std::string> search_path() override {
    std::vector<std::string> folders;
    const std::string path = environment(L"PATH").value_or("");
    std::size_t start = 0;
    while (start <= path.size()) {
      const auto end = std::min(path.find(';', start), path.size());
      if (end > start) folders.push_back(path.substr(start, end - start));
      start = end + 1;
    }
    return folders;
  }

  std::optional<std::string> executable_extensions() override { return environment(L"PATHEXT"); }

  core::Result<std::uint32_t> user_notification_state() override {
    QUERY_USER_NOTIFICATION_STATE state{};
    const HRESULT result = ::SHQueryUserNotificationState(&state);
    if (FAILED(result)) return com_error(result, "the user notification state");
    return static_cast<std::uint32_t>(state);
  }

  // --- dock tray ---
  core::Result<std::string> system_folder() override {
    std::wstring folder(32768, L'\0');
    const UINT length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
    if (length == 0 || length >= folder.size()) return last_error("cannot find the system folder");
    folder.resize(length);
    return narrow(folder);
  }

  core::Result<void> start_program(std::string_view path) override {
    const std::wstring program = wide_path(path);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process)) {
      return last_error("cannot start " + std::string(path));
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return core::ok();
  }

  core::Result<void> start_elevated(std::string_view path) override {
    const std::wstring program = wide_path(path);
    const auto result =
        reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"runas", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return core::ok();
    return core::Error{static_cast<int>(result), "the elevated start failed"};
  }
};

}  // namespace

std::unique_ptr<Shell> make_win32_shell() { return std::make_unique<Win32Shell>(); }

}  // namespace orivane::platform::win32
