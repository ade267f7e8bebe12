// Known folders on Windows: the shell's known-folder calls, by the folder's id.
// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <shlobj.h>
// clang-format on

#include "platform/known_folders.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

core::Result<GUID> guid_of(std::string_view id) {
  GUID guid{};
  if (!is_folder_id(id)) return error_from(ERROR_INVALID_PARAMETER, "not a folder id: " + std::string(id));
  const HRESULT result = ::CLSIDFromString(wide(id).c_str(), &guid);
  if (FAILED(result)) return com_error(result, "unknown folder id " + std::string(id));
  return guid;
}

core::Result<GUID> folder_guid(KnownFolder folder) { return guid_of(known_folder_id(folder)); }

class Win32KnownFolders final : public KnownFolders {
 public:
  core::Result<std::string> path(KnownFolder folder) override { return path_by_id(known_folder_id(folder)); }

  core::Result<std::string> path_by_id(std::string_view id) override {
    auto guid = guid_of(id);
    if (!guid) return guid.error();
    wchar_t* found = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(*guid, KF_FLAG_DEFAULT, nullptr, &found);
    std::string out = SUCCEEDED(result) ? narrow(found) : std::string();
    ::CoTaskMemFree(found);
    if (FAILED(result)) {
      return com_error(result, "cannot find the known folder " + std::string(id));
    }
    return out;
  }

  core::Result<void> redirect(KnownFolder folder, std::string_view path) override {
    auto guid = folder_guid(folder);
    if (!guid) return guid.error();
    const HRESULT result = ::SHSetKnownFolderPath(*guid, 0, nullptr, wide_path(path).c_str());
    // The system's words alone: the person reads them inside the program's own sentence.
    if (FAILED(result)) return core::Error{hresult_code(result), hresult_message(result)};
    return core::ok();
  }
};

}  // namespace

std::unique_ptr<KnownFolders> make_win32_known_folders() { return std::make_unique<Win32KnownFolders>(); }

}  // namespace orivane::platform::win32
