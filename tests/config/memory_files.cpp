/*
 * Keeps files as strings in a map keyed by path_id, so that tests can look at and change the whole
 * disk directly. The writing methods end in write_file or rename, and these two count completed
 * writes per path. Failures are chosen by file name and checked before anything changes, so a
 * refused call leaves its target as it was. Errors carry Windows error numbers.
 */
#include "memory_files.hpp"

#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::config::testing {
namespace {

using core::winpath::path_id;

core::Error failure(std::string_view what) { return core::Error{5, std::string(what) + ": access denied"}; }
core::Error not_supported() { return core::Error{50, "not supported by the test file service"}; }

}  // namespace

// Compares the last part of the path in lower case, so an entry holds for that name in every
// folder. The match is on the whole name: failing config.json does not fail config.json.tmp.
bool MemoryFiles::fails(std::string_view path) const {
  return failing_names.contains(core::to_lower(core::winpath::file_name(path)));
}

bool MemoryFiles::has(std::string_view path) const { return files.contains(path_id(path)); }

// A missing file and an empty one look the same here; has() tells them apart.
std::string MemoryFiles::content(std::string_view path) const {
  const auto found = files.find(path_id(path));
  return found == files.end() ? std::string() : found->second;
}

int MemoryFiles::write_count(std::string_view path) const {
  const auto found = writes.find(path_id(path));
  return found == writes.end() ? 0 : found->second;
}

// Ignores the failure switches and counts nothing, so a file a test lays down beforehand does not
// show up in write_count.
void MemoryFiles::put(std::string_view path, std::string_view bytes) { files[path_id(path)] = std::string(bytes); }

core::Result<std::vector<platform::FileInfo>> MemoryFiles::list(std::string_view) { return not_supported(); }

// Only the name is filled in; the other fields keep their initial values.
core::Result<platform::FileInfo> MemoryFiles::info(std::string_view path) {
  if (!exists(path)) return core::Error{2, "not found"};
  return platform::FileInfo{.name = std::string(core::winpath::file_name(path))};
}

bool MemoryFiles::exists(std::string_view path) { return has(path) || folders.contains(path_id(path)); }

core::Result<std::string> MemoryFiles::canonical(std::string_view path) { return std::string(path); }

// No entry here is a link.
core::Result<std::string> MemoryFiles::link_target(std::string_view) {
  return core::Error{4390, "not a reparse point"};
}

core::Result<std::string> MemoryFiles::read_file(std::string_view path) {
  // Checked before the lookup, so a blocked name reports access denied even when no such file
  // exists.
  if (fails(path) || unreadable_names.contains(core::to_lower(core::winpath::file_name(path)))) return failure("read");
  const auto found = files.find(path_id(path));
  if (found == files.end()) return core::Error{2, "not found"};
  return found->second;
}

core::Result<void> MemoryFiles::write_file(std::string_view path, std::string_view bytes) {
  if (fails(path)) return failure("write");
  put(path, bytes);
  ++writes[path_id(path)];
  return core::ok();
}

core::Result<void> MemoryFiles::write_file_atomic(std::string_view path, std::string_view bytes,
                                                  std::string_view temp_name) {
  // The temporary file lies beside the target: C:\data\config.json goes through
  // C:\data\config.json.tmp unless a name is given. The built name is a temporary string seen
  // through a view, valid only until this statement ends, so join has to be called within it.
  const std::string temp =
      core::winpath::join(core::winpath::parent(path),
                          temp_name.empty() ? std::string(core::winpath::file_name(path)) + ".tmp" : temp_name);
  // If this write fails the target has not been touched. If the rename fails, the temporary file
  // stays behind.
  if (auto written = write_file(temp, bytes); !written) return written;
  return rename(temp, path, platform::ExistingTarget::replace);
}

core::Result<void> MemoryFiles::replace_file(std::string_view path, std::string_view bytes) {
  return write_file_atomic(path, bytes, "");
}

core::Result<void> MemoryFiles::rename(std::string_view from, std::string_view to, platform::ExistingTarget existing) {
  if (fails(to) || !has(from)) return failure("rename");
  if (existing == platform::ExistingTarget::fail && has(to)) return core::Error{183, "already exists"};
  // The check above makes sure the source exists; otherwise operator[] would create it as an empty
  // file.
  files[path_id(to)] = files[path_id(from)];
  files.erase(path_id(from));
  ++writes[path_id(to)];
  return core::ok();
}

// Only the target's name can make a copy fail; a source whose reads are switched off is still
// copied, since its bytes come from content() and not from read_file.
core::Result<void> MemoryFiles::copy_file(std::string_view from, std::string_view to,
                                          platform::ExistingTarget existing) {
  if (fails(to) || !has(from)) return failure("copy");
  if (existing == platform::ExistingTarget::fail && has(to)) return core::Error{183, "already exists"};
  return write_file(to, content(from));
}

core::Result<void> MemoryFiles::create_folder(std::string_view path) {
  folders.insert(path_id(path));
  return core::ok();
}

// Removing a file that does not exist succeeds.
core::Result<void> MemoryFiles::remove_file(std::string_view path) {
  files.erase(path_id(path));
  return core::ok();
}

// Drops only the folder's own entry; files with paths below it stay.
core::Result<void> MemoryFiles::remove_folder(std::string_view path) {
  folders.erase(path_id(path));
  return core::ok();
}

core::Result<void> MemoryFiles::recycle(std::string_view) { return not_supported(); }
core::Result<void> MemoryFiles::set_attributes(std::string_view, std::uint32_t) { return not_supported(); }
std::string MemoryFiles::from_outside(std::string_view text) { return std::string(text); }
core::Result<std::string> MemoryFiles::to_outside(std::string_view path) { return std::string(path); }
std::string MemoryFiles::current_folder() { return "C:\\"; }

}  // namespace orivane::config::testing
