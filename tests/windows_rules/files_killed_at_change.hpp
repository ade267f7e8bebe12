#pragma once
// A file service that stops as a killed process does, at a chosen change: the write under way at that moment
// leaves the first half of its bytes where it was writing them (the file itself, or its temporary twin), and no
// change after it happens. Reads go on, as another process would still read the disk.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace orivane::testing {

class FilesKilledAtChange final : public platform::Files {
 public:
  // `change` counts from 1: the change the kill cuts short.
  FilesKilledAtChange(platform::Files& files, int change) : m_files(files), m_kill_at(change) {}

  bool killed() const { return m_changes >= m_kill_at; }

  core::Result<std::vector<platform::FileInfo>> list(std::string_view folder) override { return m_files.list(folder); }
  core::Result<platform::FileInfo> info(std::string_view path) override { return m_files.info(path); }
  bool exists(std::string_view path) override { return m_files.exists(path); }
  core::Result<std::string> canonical(std::string_view path) override { return m_files.canonical(path); }
  core::Result<std::string> link_target(std::string_view path) override { return m_files.link_target(path); }
  core::Result<std::string> read_file(std::string_view path) override { return m_files.read_file(path); }

  core::Result<void> write_file(std::string_view path, std::string_view bytes) override;
  core::Result<void> write_file_atomic(std::string_view path, std::string_view bytes,
                                       std::string_view temp_name) override;
  core::Result<void> replace_file(std::string_view path, std::string_view bytes) override;
  core::Result<void> rename(std::string_view from, std::string_view to, platform::ExistingTarget existing) override;
  core::Result<void> copy_file(std::string_view from, std::string_view to, platform::ExistingTarget existing) override;
  core::Result<void> create_folder(std::string_view path) override;
  core::Result<void> remove_file(std::string_view path) override;
  core::Result<void> remove_folder(std::string_view path) override;
  core::Result<void> recycle(std::string_view path) override;
  core::Result<void> set_attributes(std::string_view path, std::uint32_t attributes) override;

  std::string from_outside(std::string_view text) override { return m_files.from_outside(text); }
  core::Result<std::string> to_outside(std::string_view path) override { return m_files.to_outside(path); }
  std::string current_folder() override { return m_files.current_folder(); }

 private:
  // One change: `whole` before the kill; at the kill `cut` (when given), what the change leaves when cut short;
  // nothing after it.
  core::Result<void> change(const std::function<core::Result<void>()>& whole, const std::function<void()>& cut);
  // The first half of `bytes` at `path`, as a write cut short leaves it.
  void leave_half(std::string_view path, std::string_view bytes);

  platform::Files& m_files;
  int m_kill_at;
  int m_changes = 0;
};

}  // namespace orivane::testing
