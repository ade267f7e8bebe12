#include "platform/win32/win32_files.hpp"

// <windows.h> comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// After windows.h: the reparse data's layout and the control code that reads it.
#include <ntdef.h>
#include <winioctl.h>
// clang-format on

#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "platform/win32/handle.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr std::wstring_view refused_characters = L"<>:\"|?*";

std::chrono::system_clock::time_point to_time_point(FILETIME time) {
  // FILETIME counts 100 ns ticks since 1601; the system clock counts from 1970.
  constexpr std::uint64_t ticks_1601_to_1970 = 116444736000000000ull;
  const std::uint64_t ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  const auto since_1970 = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(
      static_cast<std::int64_t>(ticks) - static_cast<std::int64_t>(ticks_1601_to_1970));
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(since_1970));
}

FileInfo to_file_info(const WIN32_FIND_DATAW& data) {
  FileInfo info;
  info.name = narrow(data.cFileName);
  info.attributes = data.dwFileAttributes;
  info.reparse_tag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? data.dwReserved0 : 0;
  info.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  info.last_write = to_time_point(data.ftLastWriteTime);
  return info;
}

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : m_handle(handle) {}
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() {
    if (m_handle != INVALID_HANDLE_VALUE) ::FindClose(m_handle);
  }
  HANDLE get() const { return m_handle; }
  bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_handle;
};

HANDLE find_first(const std::wstring& pattern, WIN32_FIND_DATAW& data) {
  return ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}

core::Result<void> checked(BOOL done, std::string_view context) {
  if (!done) return last_error(context);
  return core::ok();
}

enum class Flush { to_disk, no };

core::Result<void> write_all(const std::wstring& path, std::string_view bytes, std::string_view context, Flush flush) {
  Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
  if (!file) return last_error(context);
  std::size_t written_total = 0;
  while (written_total < bytes.size()) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written_total, 1u << 30));
    if (!::WriteFile(file.get(), bytes.data() + written_total, chunk, &written, nullptr)) return last_error(context);
    written_total += written;
  }
  if (flush == Flush::no) return core::ok();
  return checked(::FlushFileBuffers(file.get()), context);
}

core::Result<void> write_through_twin(std::string_view path, std::string_view bytes, std::string_view temp_name,
                                      Flush flush) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  const std::string twin_name =
      temp_name.empty() ? std::string(core::winpath::file_name(path)) + ".tmp" : std::string(temp_name);
  if (twin_name == "." || twin_name == ".." || twin_name.find_first_of("\\/") != std::string::npos) {
    return core::Error{error_code::invalid_name, "the temporary twin must lie beside the file"};
  }
  auto twin = system_path(core::winpath::join(core::winpath::parent(core::winpath::to_backslashes(path)), twin_name));
  if (!twin) return twin.error();
  const std::string context = "cannot write " + std::string(path);
  if (auto written = write_all(*twin, bytes, context, flush); !written) {
    ::DeleteFileW(twin->c_str());
    return written;
  }
  if (!::MoveFileExW(twin->c_str(), wide_name->c_str(),
                     MOVEFILE_REPLACE_EXISTING | (flush == Flush::to_disk ? MOVEFILE_WRITE_THROUGH : 0))) {
    auto failed = last_error(context);
    ::DeleteFileW(twin->c_str());
    return failed;
  }
  return core::ok();
}

std::wstring without_long_prefix(std::wstring path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (path.starts_with(L"\\\\?\\")) return path.substr(4);
  return path;
}

}  // namespace

namespace {

// The path with "\" separators when it is a full path on a drive or a share whose names hold no refused
// character.
core::Result<std::string> checked_path(std::string_view path) {
  std::string text = core::winpath::to_backslashes(path);
  const bool on_drive = core::winpath::drive_letter(text) && (text.size() == 2 || text[2] == '\\');
  const std::size_t root = on_drive ? 2 : core::winpath::unc_root_length(text);
  if (root == 0) return core::Error{error_code::path_not_found, "not a path on a drive or a share: " + text};
  if (text.size() == 2) text += '\\';
  const std::wstring names = wide(std::string_view(text).substr(root));
  for (const wchar_t c : names) {
    if (c < 0x20 || refused_characters.find(c) != std::wstring_view::npos) {
      return core::Error{error_code::invalid_name, "invalid characters in the name: " + text};
    }
  }
  return text;
}

}  // namespace

core::Result<std::wstring> system_path(std::string_view path) {
  auto checked = checked_path(path);
  if (!checked) return checked.error();
  return wide(core::winpath::system_path_form(*checked));
}

core::Result<std::wstring> shell_path(std::string_view path) {
  auto checked = checked_path(path);
  if (!checked) return checked.error();
  std::wstring plain = wide(*checked);
  if (plain.size() < MAX_PATH) return plain;
  // The shell parses no extended form and keeps its paths in buffers of the classic size; the short names of
  // the same entry, where its volume keeps them, are a plain path it takes.
  const std::string context = "the shell cannot take the path " + *checked;
  const std::wstring extended = wide(core::winpath::system_path_form(*checked));
  std::wstring short_form(extended.size() + 1, L'\0');
  for (;;) {
    const DWORD length =
        ::GetShortPathNameW(extended.c_str(), short_form.data(), static_cast<DWORD>(short_form.size()));
    if (length == 0) return last_error(context);
    const bool fitted = length < short_form.size();
    short_form.resize(length);
    if (fitted) break;
  }
  short_form = without_long_prefix(std::move(short_form));
  if (short_form.size() >= MAX_PATH) return error_from(ERROR_FILENAME_EXCED_RANGE, context);
  return short_form;
}

core::Result<std::vector<FileInfo>> Win32Files::list(std::string_view folder) {
  auto path = system_path(folder);
  if (!path) return path.error();
  std::wstring pattern = *path;
  if (pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW data{};
  FindHandle find(find_first(pattern, data));
  if (!find.valid()) return last_error("cannot list " + std::string(folder));
  std::vector<FileInfo> entries;
  do {
    const std::wstring_view name = data.cFileName;
    if (name != L"." && name != L"..") entries.push_back(to_file_info(data));
  } while (::FindNextFileW(find.get(), &data));
  if (const DWORD code = ::GetLastError(); code != ERROR_NO_MORE_FILES) {
    return error_from(code, "cannot list " + std::string(folder));
  }
  return entries;
}

core::Result<FileInfo> Win32Files::info(std::string_view path) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  WIN32_FIND_DATAW data{};
  FindHandle find(find_first(*wide_name, data));
  if (!find.valid()) return last_error("cannot describe " + std::string(path));
  return to_file_info(data);
}

bool Win32Files::exists(std::string_view path) {
  auto wide_name = system_path(path);
  return wide_name && ::GetFileAttributesW(wide_name->c_str()) != INVALID_FILE_ATTRIBUTES;
}

core::Result<std::string> Win32Files::canonical(std::string_view path) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  const std::string context = "cannot resolve " + std::string(path);
  Handle entry(::CreateFileW(wide_name->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry) return last_error(context);
  std::wstring out(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(entry.get(), out.data(), static_cast<DWORD>(out.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return last_error(context);
    if (length < out.size()) {
      out.resize(length);
      return narrow(without_long_prefix(std::move(out)));
    }
    out.resize(length);
  }
}

core::Result<std::string> Win32Files::link_target(std::string_view path) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  const std::string context = "cannot read the link " + std::string(path);
  Handle entry(::CreateFileW(wide_name->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!entry) return last_error(context);
  std::vector<unsigned char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD returned = 0;
  if (!::DeviceIoControl(entry.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         static_cast<DWORD>(buffer.size()), &returned, nullptr)) {
    return last_error(context);
  }
  const auto* data = reinterpret_cast<const REPARSE_DATA_BUFFER*>(buffer.data());
  if (data->ReparseTag != IO_REPARSE_TAG_SYMLINK) return error_from(ERROR_NOT_A_REPARSE_POINT, context);
  const auto& link = data->SymbolicLinkReparseBuffer;
  const auto name_at = [&link](USHORT offset, USHORT length) {
    return std::wstring_view(link.PathBuffer + offset / sizeof(WCHAR), length / sizeof(WCHAR));
  };
  // The print name is the target as the link's maker gave it; the substitute name, the same in the kernel's "\??\"
  // form, serves when a tool left the print name out.
  std::wstring_view target = name_at(link.PrintNameOffset, link.PrintNameLength);
  if (target.empty()) {
    target = name_at(link.SubstituteNameOffset, link.SubstituteNameLength);
    if (target.starts_with(L"\\??\\")) target.remove_prefix(4);
  }
  const std::string text = narrow(target);
  if ((link.Flags & SYMLINK_FLAG_RELATIVE) == 0) return core::winpath::normalized_full_path(text);
  return core::winpath::normalized_full_path(core::winpath::join(core::winpath::parent(path), text));
}

core::Result<std::string> Win32Files::read_file(std::string_view path) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  const std::string context = "cannot read " + std::string(path);
  Handle file(::CreateFileW(wide_name->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return last_error(context);
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    DWORD read = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) return last_error(context);
    if (read == 0) return bytes;
    bytes.append(buffer, read);
  }
}

core::Result<void> Win32Files::write_file(std::string_view path, std::string_view bytes) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  return write_all(*wide_name, bytes, "cannot write " + std::string(path), Flush::to_disk);
}

core::Result<void> Win32Files::write_file_atomic(std::string_view path, std::string_view bytes,
                                                 std::string_view temp_name) {
  return write_through_twin(path, bytes, temp_name, Flush::to_disk);
}

core::Result<void> Win32Files::replace_file(std::string_view path, std::string_view bytes) {
  return write_through_twin(path, bytes, "", Flush::no);
}

core::Result<void> Win32Files::rename(std::string_view from, std::string_view to, ExistingTarget existing) {
  auto source = system_path(from);
  if (!source) return source.error();
  auto target = system_path(to);
  if (!target) return target.error();
  const DWORD flags = existing == ExistingTarget::replace ? MOVEFILE_REPLACE_EXISTING : 0;
  return checked(::MoveFileExW(source->c_str(), target->c_str(), flags),
                 "cannot move " + std::string(from) + " to " + std::string(to));
}

core::Result<void> Win32Files::copy_file(std::string_view from, std::string_view to, ExistingTarget existing) {
  auto source = system_path(from);
  if (!source) return source.error();
  auto target = system_path(to);
  if (!target) return target.error();
  return checked(::CopyFileW(source->c_str(), target->c_str(), existing == ExistingTarget::fail),
                 "cannot copy " + std::string(from) + " to " + std::string(to));
}

core::Result<void> Win32Files::create_folder(std::string_view path) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  if (::CreateDirectoryW(wide_name->c_str(), nullptr)) return core::ok();
  const DWORD code = ::GetLastError();
  const DWORD attributes = ::GetFileAttributesW(wide_name->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return core::ok();
  if (code != ERROR_PATH_NOT_FOUND) return error_from(code, "cannot create the folder " + std::string(path));
  const std::string parent = core::winpath::parent(core::winpath::to_backslashes(path));
  if (parent.empty()) return error_from(code, "cannot create the folder " + std::string(path));
  if (auto made = create_folder(parent); !made) return made;
  return checked(::CreateDirectoryW(wide_name->c_str(), nullptr), "cannot create the folder " + std::string(path));
}

core::Result<void> Win32Files::remove_file(std::string_view path) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  return checked(::DeleteFileW(wide_name->c_str()), "cannot remove " + std::string(path));
}

core::Result<void> Win32Files::remove_folder(std::string_view path) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  return checked(::RemoveDirectoryW(wide_name->c_str()), "cannot remove the folder " + std::string(path));
}

core::Result<void> Win32Files::set_attributes(std::string_view path, std::uint32_t attributes) {
  auto wide_name = system_path(path);
  if (!wide_name) return wide_name.error();
  const std::string context = "cannot set the attributes of " + std::string(path);
  const DWORD current = ::GetFileAttributesW(wide_name->c_str());
  if (current == INVALID_FILE_ATTRIBUTES) return last_error(context);
  constexpr DWORD settable = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  DWORD wanted = (current & ~settable) | (attributes & settable);
  wanted &= ~DWORD{FILE_ATTRIBUTE_DIRECTORY};
  return checked(::SetFileAttributesW(wide_name->c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted), context);
}

// On Windows the program's path texts are the system's own, so a path leaves the program unchanged.
core::Result<std::string> Win32Files::to_outside(std::string_view path) {
  if (!core::winpath::drive_letter(path) && !path.starts_with("\\\\")) {
    return core::Error{error_code::path_not_found, "not an absolute path"};
  }
  return std::string(path);
}

std::string Win32Files::from_outside(std::string_view text) {
  const std::wstring given = wide_path(text);
  const DWORD length = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (length == 0) return narrow(given);
  std::wstring full(length, L'\0');
  const DWORD written = ::GetFullPathNameW(given.c_str(), length, full.data(), nullptr);
  full.resize(written);
  return narrow(full);
}

std::string Win32Files::current_folder() {
  const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
  std::wstring folder(length, L'\0');
  folder.resize(::GetCurrentDirectoryW(length, folder.data()));
  return narrow(folder);
}

}  // namespace orivane::platform::win32
