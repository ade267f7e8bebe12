#pragma once
// An in-memory file service for the configuration tests: files by lower-cased path, folders, a count
// of writes per file, and failures switched on per file name.

#include <map>
#include <set>
#include <string>

#include "platform/files.hpp"

namespace orivane::config::testing {

class MemoryFiles final : public platform::Files {
 public:
  std::map<std::string, std::string> files;  // by path_id
  std::set<std::string> folders;             // by path_id
  std::map<std::string, int> writes;         // completed writes by path_id
  std::set<std::string> failing_names;       // lower-case file names whose writes, copies and reads fail
  std::set<std::string> unreadable_names;    // lower-case file names whose reads fail

  bool has(std::string_view path) const;
  std::string content(std::string_view path) const;
  int write_count(std::string_view path) const;
  void put(std::string_view path, std::string_view bytes);

  core::Result<std::vector<platform::FileInfo>> list(std::string_view folder) override;
  core::Result<platform::FileInfo> info(std::string_view path) override;
  bool exists(std::string_view path) override;
  core::Result<std::string> canonical(std::string_view path) override;
  core::Result<std::string> link_target(std::string_view path) override;
  core::Result<std::string> read_file(std::string_view path) override;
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
  std::string from_outside(std::string_view text) override;
  core::Result<std::string> to_outside(std::string_view path) override;
  std::string current_folder() override;

 private:
  bool fails(std::string_view path) const;
};

}  // namespace orivane::config::testing
