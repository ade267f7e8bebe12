#pragma once
// Native dialogs: message, confirmation, open a file, pick a folder. A caller (usually an asynchronous
// command on the blocking pool) asks and waits for the answer. The file and folder dialogs are the platform's
// when the shell is given them (the desktop application); otherwise, and for the other kinds, a stand-in user
// answers through `answer` (tests, the control page of `scripts/run`).

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "platform/file_dialogs.hpp"

namespace orivane::webshell {

enum class DialogKind { message, confirm, open_file, pick_folder };

using FileFilter = platform::FileTypeFilter;

struct DialogRequest {
  DialogKind kind = DialogKind::message;
  std::string title;
  std::string text;
  std::vector<FileFilter> filters;
  std::string start_folder;
  std::string owner_label;  // the page that asked: its window owns a file or folder dialog
};

// Accepted is OK, yes or a chosen path; a cancelled file or folder dialog has no path. A file or folder dialog asked
// for while another is open is refused, unshown: the person has one to answer already, and a second modal dialog of
// another thread would open beside it.
struct DialogAnswer {
  bool accepted = false;
  std::string path;
  bool refused = false;
};

struct PendingDialog {
  std::uint64_t id = 0;
  DialogRequest request;
};

class Dialogs {
 public:
  // A page's native window, none where the page has none (a browser's page).
  using WindowOf = std::function<std::optional<platform::WindowHandle>(const std::string& label)>;

  explicit Dialogs(platform::FileDialogs* file_dialogs = nullptr, WindowOf window_of = {})
      : m_file_dialogs(file_dialogs), m_window_of(std::move(window_of)) {}

  // A platform dialog that cannot be shown is logged and answered as cancelled.
  std::future<DialogAnswer> ask(DialogRequest request);
  // A file or folder dialog's choice, waited for: none when cancelled; the person's message when it was refused.
  core::Result<std::optional<std::string>> choose_path(DialogRequest request);
  std::vector<PendingDialog> pending() const;
  // False when no dialog with that id is open.
  bool answer(std::uint64_t id, DialogAnswer answer);
  // Answers every open dialog as cancelled (at shutdown), the platform's too.
  void cancel_all();

 private:
  struct Open {
    DialogRequest request;
    std::promise<DialogAnswer> promise;
  };

  platform::FileDialogs* m_file_dialogs;
  WindowOf m_window_of;
  mutable std::mutex m_lock;
  std::uint64_t m_next_id = 1;
  std::map<std::uint64_t, Open> m_open;
  bool m_file_dialog_open = false;
};

std::string_view dialog_kind_name(DialogKind kind);

}  // namespace orivane::webshell
