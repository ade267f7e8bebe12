#include "webshell/services/dialogs.hpp"

namespace orivane::webshell {

std::future<DialogAnswer> Dialogs::ask(DialogRequest request) {
  std::lock_guard guard(m_lock);
  auto& open = m_open[m_next_id++];
  open.request = std::move(request);
  return open.promise.get_future();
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
    m_open.erase(found);
  }
  promise.set_value(std::move(answer));
  return true;
}

void Dialogs::cancel_all() {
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
