#include "app/notices.hpp"

#include <iostream>
#include <utility>

#include "app/desktop.hpp"
#include "core/log.hpp"

namespace orivane::app {
namespace {

NoticeBoard::Send send_to_pages(const Desktop& desktop) {
  return [&app = desktop.app](const Notice& notice) { app.emit_all("notice", core::json::write_value(notice)); };
}

}  // namespace

const core::json::Record<Notice>& json_record(std::type_identity<Notice>) {
  static const core::json::Record<Notice> record{"Notice", {{"kind", &Notice::kind}, {"text", &Notice::text}}};
  return record;
}

void NoticeBoard::post(Notice notice, const Send& send) {
  const std::lock_guard guard(m_lock);
  if (m_page_seen) {
    send(notice);
  } else {
    m_waiting.push_back(std::move(notice));
  }
}

void NoticeBoard::page_connected(const Send& send) {
  const std::lock_guard guard(m_lock);
  m_page_seen = true;
  for (const Notice& notice : m_waiting) send(notice);
  m_waiting.clear();
}

void tell_user(const Desktop& desktop, NoticeKind kind, std::string text, std::string_view feature,
               std::string_view fact) {
  core::write_log(std::string(feature) + ": " + std::string(fact));
  std::cerr << "orivane: " << fact << std::endl;
  desktop.state.notices.post({kind == NoticeKind::error ? "error" : "info", std::move(text)}, send_to_pages(desktop));
}

void deliver_waiting_notices(const Desktop& desktop) { desktop.state.notices.page_connected(send_to_pages(desktop)); }

}  // namespace orivane::app
