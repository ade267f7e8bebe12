#pragma once
// The file-system service on Windows: the wide file calls on drive paths.

#include "platform/files.hpp"

namespace orivane::platform::win32 {

class Win32Files final : public Files {
 public:
  core::Result<std::vector<FileInfo>> list(std::string_view folder) override;
  core::Result<FileInfo> info(std::string_view path) override;
  bool exists(std::string_view path) override;
  core::Result<std::string> canonical(std::string_view path) override;
  core::Result<std::string> link_target(std::string_view path) override;
  core::Result<std::string> read_file(std::string_view path) override;
  core::Result<void> write_file(std::string_view path, std::string_view bytes) override;
  core::Result<void> write_file_atomic(std::string_view path, std::string_view bytes,
                                       std::string_view temp_name) override;
  core::Result<void> replace_file(std::string_view path, std::string_view bytes) override;
  core::Result<void> rename(std::string_view from, std::string_view to, ExistingTarget existing) override;
  core::Result<void> copy_file(std::string_view from, std::string_view to, ExistingTarget existing) override;
  core::Result<void> create_folder(std::string_view path) override;
  core::Result<void> remove_file(std::string_view path) override;
  core::Result<void> remove_folder(std::string_view path) override;
  core::Result<void> recycle(std::string_view path) override;
  core::Result<void> set_attributes(std::string_view path, std::uint32_t attributes) override;
  std::string from_outside(std::string_view text) override;
  core::Result<std::string> to_outside(std::string_view path) override;
  std::string current_folder() override;
};

// A full path on a drive ("C:\..." or "C:/...") or a share ("\\server\share\...") as the wide path the file
// calls take: the extended form past the classic length limit (core::winpath::system_path_form). Anything else
// fails as Windows' own calls would for a path on no drive, and a name with a character Windows refuses fails
// with error_code::invalid_name.
core::Result<std::wstring> system_path(std::string_view path);
// The same checks, the path in a plain form the shell's calls take (they parse no extended form and keep their
// paths in buffers of the classic 260 units): as it is when it fits, else the short (8.3) names of the existing
// entry when its volume keeps them and they fit; else it fails with error_code::name_too_long.
core::Result<std::wstring> shell_path(std::string_view path);

}  // namespace orivane::platform::win32
