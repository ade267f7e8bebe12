// The contract tests' world on Windows: the real system, a fresh folder under the user's temporary folder, and
// the contract helper beside the test program as our executable. Under Wine a few shell services are missing;
// those tests are skipped with the reason printed.
#include <windows.h>
// After windows.h: the window manager's attributes.
#include <dwmapi.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "contract/contract_world.hpp"
#include "core/winpath.hpp"
#include "platform/win32/end_request_window.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_processes.hpp"
#include "win32/own_window.hpp"

namespace orivane::contract {
namespace {

bool under_wine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string fresh_folder() {
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH + 1, temp);
  const std::string folder =
      core::winpath::join(platform::win32::narrow(temp), "orivane-contract-" + std::to_string(::GetCurrentProcessId()) +
                                                             "-" + std::to_string(counter++));
  std::filesystem::create_directories(std::filesystem::path(platform::win32::wide(folder)));
  return folder;
}

// Tried on a thread of its own: a thread that makes a window keeps the system's hidden windows for it (Wine's
// input method window) until it ends, and a test's thread never pumps, so a message sent to them would hang.
bool can_make_a_window() {
  bool made = false;
  std::thread([&made] {
    if (HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)) {
      ::DestroyWindow(probe);
      made = true;
    }
  }).join();
  return made;
}

}  // namespace

struct ContractWorld::State {
  std::string scratch = fresh_folder();
  std::string helper =
      core::winpath::join(core::winpath::parent(platform::win32::module_path()), "contract_helper.exe");
  std::unique_ptr<platform::Platform> platform = platform::make_platform({.self_executable = helper}).value();
  ~State() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(platform::win32::wide(scratch)), ignored);
  }
};

ContractWorld::ContractWorld() : m_state(std::make_unique<State>()) {}
ContractWorld::~ContractWorld() = default;

platform::Platform& ContractWorld::platform() { return *m_state->platform; }
const std::string& ContractWorld::scratch() const { return m_state->scratch; }
std::string ContractWorld::in_scratch(std::string_view name) const { return core::winpath::join(scratch(), name); }

std::shared_ptr<void> ContractWorld::hold_open(std::string_view path) {
  HANDLE file = ::CreateFileW(platform::win32::wide_path(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::shared_ptr<void>(file, ::CloseHandle);
}

std::shared_ptr<void> ContractWorld::open_mutex_untaken(std::string_view name) {
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, platform::win32::wide(name).c_str());
  if (mutex == nullptr) return nullptr;
  return std::shared_ptr<void>(mutex, ::CloseHandle);
}

std::shared_ptr<void> ContractWorld::refuse_writing(std::string_view path) const {
  auto file = std::make_shared<std::wstring>(platform::win32::wide(path));
  const DWORD attributes = ::GetFileAttributesW(file->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      !::SetFileAttributesW(file->c_str(), attributes | FILE_ATTRIBUTE_READONLY)) {
    return nullptr;
  }
  return std::shared_ptr<void>(file.get(),
                               [file, attributes](void*) { ::SetFileAttributesW(file->c_str(), attributes); });
}

std::shared_ptr<void> ContractWorld::open_as_a_scanner(std::string_view path) const {
  HANDLE file = ::CreateFileW(platform::win32::wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return std::shared_ptr<void>(file, ::CloseHandle);
}

void ContractWorld::set_environment_variable(std::string_view name, const std::optional<std::string>& value) {
  // The C library's own copy changes too; an empty value removes the variable there.
  (void)::_wputenv_s(platform::win32::wide(name).c_str(), value ? platform::win32::wide(*value).c_str() : L"");
}

std::string ContractWorld::versioned_program() const { return m_state->helper; }

std::optional<platform::WindowHandle> ContractWorld::end_request_window() {
  const HWND found = testing_support::own_top_level_window(platform::win32::end_request_class);
  if (found == nullptr) return std::nullopt;
  return platform::WindowHandle{reinterpret_cast<std::uintptr_t>(found)};
}

bool ContractWorld::drawn_when_shown(platform::WindowHandle window) {
  const HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window.value));
  if ((::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return true;
  BYTE alpha = 0;
  DWORD flags = 0;
  return ::GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags) != FALSE;
}

// The session's two messages, sent as Windows sends them at log off to this process's watch window.
bool ContractWorld::request_end() {
  const auto window = end_request_window();
  if (!window) return false;
  const HWND found = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window->value));
  if (::SendMessageW(found, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) == FALSE) return false;
  ::SendMessageW(found, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  return true;
}

std::optional<std::string> ContractWorld::missing(Capability capability) {
  // On the real system too a tracked menu waits for a click that no test run gives.
  if (capability == Capability::menu_tracking) return "a tracked menu waits for a user's click";
  if (!under_wine()) return std::nullopt;
  switch (capability) {
    case Capability::recycle_bin:
      return "Wine's IFileOperation, through which the recycle bin is reached, answers every call with E_NOTIMPL";
    case Capability::known_folder_redirect:
      return "Wine does not implement SHSetKnownFolderPath";
    case Capability::shortcut_files:
      return std::nullopt;
    case Capability::case_only_rename:
      return "Wine reports success but keeps the stored letter case";
    case Capability::own_windows:
    case Capability::dialog_windows:
    case Capability::injected_keys:
      if (can_make_a_window()) return std::nullopt;
      return capability == Capability::injected_keys
                 ? "Wine has no display driver here: injected keys reach no hook and no hot key"
                 : "Wine has no display driver here: creating a window fails (\"no driver could be loaded\")";
    case Capability::norepeat_hotkeys:
      return "Wine ignores MOD_NOREPEAT: a held hot key's repeated key-down posts a second WM_HOTKEY";
    case Capability::explorer_desktop:
      return "Wine's desktop is its own window, without Explorer's Progman, SHELLDLL_DefView or icon toggle";
    case Capability::apps_folder:
      return "Wine has no Applications folder (FOLDERID_AppsFolder) to enumerate";
    case Capability::cloak_query: {
      DWORD cloaked = 0;
      if (SUCCEEDED(::DwmGetWindowAttribute(::GetDesktopWindow(), DWMWA_CLOAKED, &cloaked, sizeof cloaked))) {
        return std::nullopt;
      }
      return "Wine's window manager does not answer DWMWA_CLOAKED";
    }
    case Capability::item_icons:
      return "Wine's IShellItemImageFactory::GetImage is a stub that gives a 1 by 1 picture";
    case Capability::taskbar_window:
    case Capability::session_notices:
    case Capability::sharing_modes:
      return std::nullopt;
    case Capability::menu_tracking:
      break;
  }
  return std::nullopt;
}

}  // namespace orivane::contract
