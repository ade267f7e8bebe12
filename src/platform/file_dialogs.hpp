#pragma once
// The system's dialogs to choose one file (offering type filters) or one folder. A call waits for the person's
// choice; the dialog opens in front of its owner window, which waits for it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

struct FileTypeFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot; "*" for every file
};

struct FileDialogRequest {
  enum class Kind { open_file, pick_folder };
  Kind kind = Kind::open_file;
  std::string title;
  std::vector<FileTypeFilter> filters;  // a file dialog's only
  std::string start_folder;             // empty: where the dialog chooses
  // The window of the page that asked; none: a dialog of its own, which may open behind that window.
  std::optional<WindowHandle> owner;
};

// The dialog's option bits (the values Windows uses).
namespace file_dialog_option {
constexpr std::uint32_t no_change_dir = 0x8;
constexpr std::uint32_t pick_folders = 0x20;
constexpr std::uint32_t force_filesystem = 0x40;
constexpr std::uint32_t path_must_exist = 0x800;
constexpr std::uint32_t file_must_exist = 0x1000;
}  // namespace file_dialog_option

// A filter as the dialog takes it: its name and its patterns joined by ";", as "*.png;*.jpg".
struct FileTypePattern {
  std::string name;
  std::string patterns;
  bool operator==(const FileTypePattern&) const = default;
};

// What a request asks of the dialog.
struct FileDialogSetup {
  std::uint32_t options = 0;  // added to the dialog's own
  std::vector<FileTypePattern> types;
  std::string title;
  std::string folder;
};

FileDialogSetup file_dialog_setup(const FileDialogRequest& request);

// What a dialog holds once it is set up, as read back from it.
struct PreparedDialog {
  std::uint32_t options = 0;
  std::string folder;            // empty when none was set
  std::uint32_t type_index = 0;  // the chosen filter, from 1; 0 without filters
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen path; none when the dialog was cancelled, or the choice has no file-system path. Fails when the
  // dialog cannot be made or shown.
  virtual core::Result<std::optional<std::string>> choose(const FileDialogRequest& request) = 0;
  // Makes and sets up the dialog as `choose` does, without showing it, and reads back what it holds.
  virtual core::Result<PreparedDialog> prepare(const FileDialogRequest& request) = 0;
  // Cancels every dialog open now (at shutdown), so that their callers return.
  virtual void cancel_open() = 0;
};

}  // namespace orivane::platform
