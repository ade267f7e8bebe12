/*
 * Brings each dialog request to one answer, delivered through a future. With platform dialogs,
 * ask() itself blocks for file and folder kinds and returns a future that is already ready; other
 * requests wait in m_open until answer() or cancel_all() fulfils their promise. One flag, shared
 * by both routes, admits a single file or folder dialog at a time, while messages and
 * confirmations may overlap.
 */
#include "webshell/services/dialogs.hpp"

#include "core/log.hpp"

namespace orivane::webshell {
namespace {

DialogAnswer ask_platform(platform::FileDialogs& dialogs, DialogRequest request,
                          std::optional<platform::WindowHandle> owner) {
  using Kind = platform::FileDialogRequest::Kind;
  auto chosen = dialogs.choose({.kind = request.kind == DialogKind::pick_folder ? Kind::pick_folder : Kind::open_file,
                                .title = std::move(request.title),
                                .filters = std::move(request.filters),
                                .start_folder = std::move(request.start_folder),
                                .owner = owner});
  if (!chosen) {
    core::write_log("file dialog: " + chosen.error().message);
    return {};
  }
  // The outer result tells whether the dialog worked, the inner optional whether something was
  // chosen; an empty one means cancelled.
  if (!*chosen) return {};
  return {true, std::move(**chosen)};
}

bool is_file_or_folder(DialogKind kind) { return kind == DialogKind::open_file || kind == DialogKind::pick_folder; }

std::future<DialogAnswer> answered_now(DialogAnswer answer) {
  std::promise<DialogAnswer> answered;
  answered.set_value(std::move(answer));
  return answered.get_future();
}

}  // namespace

std::future<DialogAnswer> Dialogs::ask(DialogRequest request) {
  const bool file_or_folder = is_file_or_folder(request.kind);
  std::unique_lock guard(m_lock);
  if (file_or_folder) {
    // Tested and set under the same lock, so of two simultaneous requests exactly one gets
    // through.
    if (m_file_dialog_open) return answered_now({.refused = true});
    m_file_dialog_open = true;
  }
  if (m_file_dialogs != nullptr && file_or_folder) {
    // The lock is released while the dialog is up, since pending(), answer() and cancel_all() need
    // it meanwhile. The flag set above keeps a second file dialog out.
    guard.unlock();
    const auto owner = m_window_of && !request.owner_label.empty() ? m_window_of(request.owner_label) : std::nullopt;
    auto answer = ask_platform(*m_file_dialogs, std::move(request), owner);
    guard.lock();
    m_file_dialog_open = false;
    return answered_now(std::move(answer));
  }
  auto& open = m_open[m_next_id++];
  open.request = std::move(request);
  return open.promise.get_future();
}

core::Result<std::optional<std::string>> Dialogs::choose_path(DialogRequest request) {
  // Blocks the calling thread. A request waiting in m_open is answered by another call, so that
  // call has to come from a different thread.
  auto answer = ask(std::move(request)).get();
  if (answer.refused) return core::user_error("已经打开了一个选择文件的窗口，请先在那里选好或取消");
  // An accepted answer with an empty path is treated as a cancellation.
  if (!answer.accepted || answer.path.empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::move(answer.path));
}

std::vector<PendingDialog> Dialogs::pending() const {
  std::lock_guard guard(m_lock);
  std::vector<PendingDialog> dialogs;
  for (const auto& [id, open] : m_open) dialogs.push_back({id, open.request});
  return dialogs;
}

bool Dialogs::answer(std::uint64_t id, DialogAnswer answer) {
  std::promise<DialogAnswer> promise;
  {
    std::lock_guard guard(m_lock);
    const auto found = m_open.find(id);
    if (found == m_open.end()) return false;
    promise = std::move(found->second.promise);
    if (is_file_or_folder(found->second.request.kind)) m_file_dialog_open = false;
    m_open.erase(found);
  }
  // The promise was moved out so that it can be fulfilled after the lock is released: the woken
  // caller may ask again at once, and the flag is already clear.
  promise.set_value(std::move(answer));
  return true;
}

void Dialogs::cancel_all() {
  if (m_file_dialogs != nullptr) m_file_dialogs->cancel_open();
  // Walks a copy, because answer() takes the same lock and erases from m_open. An id answered in
  // between just returns false.
  for (const auto& dialog : pending()) answer(dialog.id, {});
}

std::string_view dialog_kind_name(DialogKind kind) {
  switch (kind) {
    case DialogKind::message:
      return "message";
    case DialogKind::confirm:
      return "confirm";
    case DialogKind::open_file:
      return "open-file";
    case DialogKind::pick_folder:
      return "pick-folder";
  }
  return "message";
}

}  // namespace orivane::webshell
