/*
 * Converts the guard's record to JSON and back and writes it to disk. One key table per type
 * serves both directions, so renaming a required key makes a record already on disk unreadable.
 */
#include "taskbar/recovery_record.hpp"

#include "core/json/json.hpp"
#include "core/winpath.hpp"
#include "platform/rect_json.hpp"

namespace orivane::taskbar {

using core::json::required;

const core::json::Record<SavedWindow>& json_record(std::type_identity<SavedWindow>) {
  // Built on the first call and shared afterwards. Only `region` may be absent, since a window
  // need not have one.
  static const core::json::Record<SavedWindow> record{"SavedWindow",
                                                      {{"handle", &SavedWindow::handle, required},
                                                       {"process", &SavedWindow::process, required},
                                                       {"class", &SavedWindow::class_name, required},
                                                       {"rect", &SavedWindow::rect, required},
                                                       {"visible", &SavedWindow::visible, required},
                                                       {"region", &SavedWindow::region}}};
  return record;
}

const core::json::Record<Recovery>& json_record(std::type_identity<Recovery>) {
  // A record without `appbar_state` still reads; the guard's start then restores the windows
  // alone.
  static const core::json::Record<Recovery> record{
      "Recovery", {{"windows", &Recovery::windows, required}, {"appbar_state", &Recovery::appbar_state}}};
  return record;
}

std::string recovery_text(const Recovery& recovery) {
  return core::json::write_text(recovery, core::json::Layout::compact);
}

core::Result<Recovery> read_recovery(std::string_view bytes) { return core::json::read_text<Recovery>(bytes); }

core::Result<void> write_taskbar_recovery(platform::Files& files, std::string_view path, const Recovery& recovery) {
  // "taskbar-recovery.json" → "taskbar-recovery.tmp": the extension replaced, as the record's readers expect.
  const std::string_view name = core::winpath::file_name(path);
  const std::string extension = core::winpath::extension(path);
  // The 1 stands for the dot, which the extension does not include: "taskbar-recovery.json" has 21
  // characters, and 21 - 4 - 1 leaves the 16 of "taskbar-recovery". A name without an extension is
  // kept whole.
  const std::size_t stem = extension.empty() ? name.size() : name.size() - extension.size() - 1;
  const std::string temp_name = std::string(name.substr(0, stem)) + ".tmp";
  return files.write_file_atomic(path, recovery_text(recovery), temp_name);
}

}  // namespace orivane::taskbar
