// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
// clang-format on

#include "platform/win32/shell_items.hpp"

#include <vector>

#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "platform/win32/apartment.hpp"
#include "platform/win32/bitmap_pixels.hpp"
#include "platform/win32/com_ptr.hpp"
#include "platform/win32/version_blocks.hpp"
#include "platform/win32/wide.hpp"
#include "platform/win32/win32_files.hpp"

namespace orivane::platform::win32 {
namespace {

// The same for an item that must be there: a missing file is reported as such before the shell is asked,
// since some shells answer it with a vaguer error.
core::Result<std::wstring> existing_item_name(std::string_view path) {
  auto name = shell_item_name(path);
  if (name && !path.starts_with("::") && ::GetFileAttributesW(name->c_str()) == INVALID_FILE_ATTRIBUTES) {
    return last_error("cannot find " + std::string(path));
  }
  return name;
}

// A file or folder to start with: a full path in the plain form the shell takes (shell_path), anything else (a
// program's name, an address) as it is.
core::Result<std::wstring> plain_name(std::string_view text) {
  if (core::winpath::drive_letter(text) || core::winpath::is_unc(text)) return shell_path(text);
  return wide(text);
}

// Runs the shell's execute without any window of its own (no "open with" question, no error box) and waits
// until the request is handed over. A failure's code is the shell's result number when it gives one.
core::Result<void> execute(SHELLEXECUTEINFOW& info, std::string_view context) {
  Apartment apartment;
  info.cbSize = sizeof info;
  info.fMask |= SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.nShow = SW_SHOWNORMAL;
  if (::ShellExecuteExW(&info)) return core::ok();
  core::Error failure = last_error(context);
  const auto shell_result = reinterpret_cast<INT_PTR>(info.hInstApp);
  if (shell_result > 0 && shell_result <= 32) failure.code = static_cast<int>(shell_result);
  return failure;
}

}  // namespace

core::Result<std::wstring> shell_item_name(std::string_view path) {
  if (path.starts_with("::")) return wide(path);
  return shell_path(path);
}

core::Result<void> shell_open(const ShellOpen& request) {
  auto file = plain_name(request.file);
  if (!file) return file.error();
  auto folder = plain_name(request.working_folder);
  if (!folder) return folder.error();
  const std::wstring parameters = wide(request.parameters);
  SHELLEXECUTEINFOW info{};
  info.lpVerb = L"open";
  info.lpFile = file->c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.lpDirectory = folder->empty() ? nullptr : folder->c_str();
  return execute(info, "cannot open " + request.file);
}

core::Result<void> shell_properties(std::string_view path) {
  auto name = existing_item_name(path);
  if (!name) return name.error();
  SHELLEXECUTEINFOW info{};
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.lpVerb = L"properties";
  info.lpFile = name->c_str();
  return execute(info, "cannot show the properties of " + std::string(path));
}

core::Result<void> shell_reveal(std::string_view path) {
  auto name = shell_item_name(path);
  if (!name) return name.error();
  const std::string context = "cannot show " + std::string(path) + " in Explorer";
  Apartment apartment;
  PIDLIST_ABSOLUTE item = nullptr;
  HRESULT result = ::SHParseDisplayName(name->c_str(), nullptr, &item, 0, nullptr);
  if (FAILED(result)) return com_error(result, context);
  result = ::SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
  ::ILFree(item);
  if (FAILED(result)) return com_error(result, context);
  return core::ok();
}

core::Result<VersionResource> file_version_resource(std::string_view path) {
  auto name = system_path(path);
  if (!name) return name.error();
  const std::string context = "cannot read the version texts of " + std::string(path);
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(name->c_str(), &ignored);
  if (size == 0) {
    const DWORD error = ::GetLastError();
    // Any other answer means the file is there but carries no version texts (or is no program at all).
    const bool unreadable = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                            error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
    return error_from(unreadable ? error : ERROR_RESOURCE_TYPE_NOT_FOUND, context);
  }
  std::vector<std::uint8_t> bytes(size);
  if (!::GetFileVersionInfoW(name->c_str(), 0, size, bytes.data())) return last_error(context);
  auto resource = read_version_blocks(bytes);
  if (!resource) return error_from(ERROR_INVALID_DATA, context);
  return *resource;
}

core::Result<Bitmap> shell_item_icon(std::string_view path, std::uint32_t size) {
  if (size == 0 || size > 1024) return core::Error{error_code::invalid_parameter, "unsupported icon size"};
  auto name = shell_item_name(path);
  if (!name) return name.error();
  const std::string context = "cannot draw the icon of " + std::string(path);
  Apartment apartment;
  ComPtr<IShellItemImageFactory> factory;
  HRESULT result = ::SHCreateItemFromParsingName(name->c_str(), nullptr, IID_IShellItemImageFactory,
                                                 reinterpret_cast<void**>(factory.out()));
  if (FAILED(result)) return com_error(result, context);
  HBITMAP bitmap = nullptr;
  result = factory->GetImage(SIZE{static_cast<LONG>(size), static_cast<LONG>(size)}, SIIGBF_RESIZETOFIT, &bitmap);
  if (FAILED(result)) return com_error(result, context);
  auto pixels = bitmap_pixels(bitmap);
  ::DeleteObject(bitmap);
  if (!pixels) return core::Error{error_code::invalid_data, context + ": the shell's picture cannot be read"};
  return *pixels;
}

}  // namespace orivane::platform::win32
