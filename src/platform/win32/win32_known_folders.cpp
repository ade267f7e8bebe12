// Known folders on Windows: the shell's known-folder calls, by the folder's id.
// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

#include "platform/known_folders.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

core::Result<GUID> folder_guid(KnownFolder folder) {
  GUID guid{};
  const std::wstring id = wide(known_folder_id(folder));
  const HRESULT result = ::CLSIDFromString(id.c_str(), &guid);
  if (FAILED(result)) return error_from(static_cast<DWORD>(result), "unknown folder id " + narrow(id));
  return guid;
}

class Win32KnownFolders final : public KnownFolders {
 public:
  core::Result<std::string> path(KnownFolder folder) override {
    auto guid = folder_guid(folder);
    if (!guid) return guid.error();
    wchar_t* found = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(*guid, KF_FLAG_DEFAULT, nullptr, &found);
    std::string out = SUCCEEDED(result) ? narrow(found) : std::string();
    ::CoTaskMemFree(found);
    if (FAILED(result)) {
      return error_from(static_cast<DWORD>(HRESULT_CODE(result)),
                        "cannot find the known folder " + std::string(known_folder_id(folder)));
    }
    return out;
  }

  core::Result<void> redirect(KnownFolder folder, std::string_view path) override {
    auto guid = folder_guid(folder);
    if (!guid) return guid.error();
    const HRESULT result = ::SHSetKnownFolderPath(*guid, 0, nullptr, wide_path(path).c_str());
    if (FAILED(result)) {
      return error_from(static_cast<DWORD>(HRESULT_CODE(result)),
                        "cannot redirect the known folder " + std::string(known_folder_id(folder)));
    }
    return core::ok();
  }
};

}  // namespace

std::unique_ptr<KnownFolders> make_win32_known_folders() { return std::make_unique<Win32KnownFolders>(); }

}  // namespace orivane::platform::win32
