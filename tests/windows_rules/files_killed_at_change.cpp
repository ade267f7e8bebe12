/*
 * Forwards the calls that alter the disk to a wrapped file service until the chosen one comes up,
 * then fails that call and those after it. Each override hands change() a closure for the complete
 * operation, and the ones that write bytes add a second closure for what is left half done. The
 * running count in m_changes is the only state that moves, so the order in which the code under
 * test makes its changes decides which one is cut.
 */
#include "files_killed_at_change.hpp"

#include "core/winpath.hpp"

namespace orivane::testing {
namespace {

// The twin lies in the same folder as the target. With no temp_name, "b.txt" gets the twin
// "b.txt.tmp".
std::string twin_path(std::string_view path, std::string_view temp_name) {
  const std::string name =
      temp_name.empty() ? std::string(core::winpath::file_name(path)) + ".tmp" : std::string(temp_name);
  return core::winpath::join(core::winpath::parent(path), name);
}

}  // namespace

core::Result<void> FilesKilledAtChange::change(const std::function<core::Result<void>()>& whole,
                                               const std::function<void()>& cut) {
  // Counted before the outcome is known, so a change that fails by itself still uses up a number.
  // With m_kill_at 2, the first call runs whole, the second runs cut, and the third returns only
  // the error.
  ++m_changes;
  if (m_changes < m_kill_at) return whole();
  if (m_changes == m_kill_at && cut) cut();
  return core::user_error("the process was killed");
}

// Writes straight to m_files, so the remnant is not counted as another change. The division rounds
// down: five bytes leave two, and one byte leaves an empty file.
void FilesKilledAtChange::leave_half(std::string_view path, std::string_view bytes) {
  (void)m_files.write_file(path, bytes.substr(0, bytes.size() / 2));
}

core::Result<void> FilesKilledAtChange::write_file(std::string_view path, std::string_view bytes) {
  return change([&] { return m_files.write_file(path, bytes); }, [&] { leave_half(path, bytes); });
}

core::Result<void> FilesKilledAtChange::write_file_atomic(std::string_view path, std::string_view bytes,
                                                          std::string_view temp_name) {
  return change([&] { return m_files.write_file_atomic(path, bytes, temp_name); },
                [&] { leave_half(twin_path(path, temp_name), bytes); });
}

core::Result<void> FilesKilledAtChange::replace_file(std::string_view path, std::string_view bytes) {
  // Goes through write_file_atomic so that a replacement counts as one change and leaves its half
  // in the default ".tmp" twin, with the target itself untouched.
  return write_file_atomic(path, bytes, "");
}

core::Result<void> FilesKilledAtChange::copy_file(std::string_view from, std::string_view to,
                                                  platform::ExistingTarget existing) {
  return change([&] { return m_files.copy_file(from, to, existing); },
                [&] {
                  // Read only when the kill strikes. A source that cannot be read leaves an empty
                  // target.
                  const auto bytes = m_files.read_file(from);
                  leave_half(to, bytes ? *bytes : "");
                });
}

core::Result<void> FilesKilledAtChange::rename(std::string_view from, std::string_view to,
                                               platform::ExistingTarget existing) {
  // With no cut closure, a kill here leaves the disk as it was: the rename has either happened
  // whole or not at all.
  return change([&] { return m_files.rename(from, to, existing); }, nullptr);
}

core::Result<void> FilesKilledAtChange::create_folder(std::string_view path) {
  return change([&] { return m_files.create_folder(path); }, nullptr);
}

core::Result<void> FilesKilledAtChange::remove_file(std::string_view path) {
  return change([&] { return m_files.remove_file(path); }, nullptr);
}

core::Result<void> FilesKilledAtChange::remove_folder(std::string_view path) {
  return change([&] { return m_files.remove_folder(path); }, nullptr);
}

core::Result<void> FilesKilledAtChange::recycle(std::string_view path) {
  return change([&] { return m_files.recycle(path); }, nullptr);
}

core::Result<void> FilesKilledAtChange::set_attributes(std::string_view path, std::uint32_t attributes) {
  return change([&] { return m_files.set_attributes(path, attributes); }, nullptr);
}

}  // namespace orivane::testing
