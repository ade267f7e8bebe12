/*
 * Carries notices to the pages in two ways. Passing ones go out at once, or wait in the board
 * until the first page connects. Lasting ones stay in a list that is sent whole after a change,
 * each under an id that a page gives back to close it. The board runs the send function it is
 * handed while holding its lock, so that function must not call the board again.
 */
#include "state/notices.hpp"

#include <iostream>
#include <utility>

#include "core/log.hpp"
#include "state/desktop.hpp"

namespace orivane::state {
namespace {

constexpr std::string_view notice_event = "notice";
constexpr std::string_view lasting_event = "lasting-notices";

NoticeBoard::Send send_to_pages(const Desktop& desktop) {
  return [&app = desktop.app](const Notice& notice) { app.emit_all(notice_event, core::json::write_value(notice)); };
}

NoticeBoard::SendLasting send_lasting_to_pages(const Desktop& desktop) {
  return [&app = desktop.app](const std::vector<Notice>& lasting) {
    app.emit_all(lasting_event, core::json::write_value(lasting));
  };
}

}  // namespace

const core::json::Record<Notice>& json_record(std::type_identity<Notice>) {
  static const core::json::Record<Notice> record{
      "Notice", {{"kind", &Notice::kind}, {"text", &Notice::text}, {"id", &Notice::id}}};
  return record;
}

void NoticeBoard::post(Notice notice, const Send& send) {
  const std::lock_guard guard(m_lock);
  if (m_page_seen) {
    send(notice);
  } else {
    // The flag is read under the lock that page_connected holds while it flushes, so no notice
    // slips in between and stays behind.
    m_waiting.push_back(std::move(notice));
  }
}

void NoticeBoard::page_connected(const Send& send) {
  const std::lock_guard guard(m_lock);
  m_page_seen = true;
  for (const Notice& notice : m_waiting) send(notice);
  m_waiting.clear();
}

// Sent under the lock, so that pages get the lists in the order they were made.
void NoticeBoard::post_lasting(Notice notice, const SendLasting& send) {
  const std::lock_guard guard(m_lock);
  // The counter only grows, so a closed id is not used again: after notice-1 is closed, the next
  // is still notice-2.
  notice.id = "notice-" + std::to_string(++m_lasting_count);
  m_lasting.push_back(std::move(notice));
  send(m_lasting);
}

void NoticeBoard::close_lasting(std::string_view id, const SendLasting& send) {
  const std::lock_guard guard(m_lock);
  std::erase_if(m_lasting, [id](const Notice& notice) { return notice.id == id; });
  // An empty list is sent too, which tells the pages that the last notice is gone.
  send(m_lasting);
}

void NoticeBoard::send_lasting(const SendLasting& send) {
  const std::lock_guard guard(m_lock);
  send(m_lasting);
}

// Pages get only `text`; `fact` goes to the log and the error stream. The id stays empty for a
// passing notice, and post_lasting fills it in for a lasting one.
void tell_user(const Desktop& desktop, NoticeKind kind, std::string text, std::string_view feature,
               std::string_view fact, NoticeLife life) {
  core::write_log(std::string(feature) + ": " + std::string(fact));
  std::cerr << "orivane: " << fact << std::endl;
  const char* kind_name = kind == NoticeKind::error ? "error" : kind == NoticeKind::warning ? "warning" : "info";
  Notice notice{kind_name, std::move(text), std::nullopt};
  if (life == NoticeLife::until_closed) {
    desktop.state.notices.post_lasting(std::move(notice), send_lasting_to_pages(desktop));
  } else {
    desktop.state.notices.post(std::move(notice), send_to_pages(desktop));
  }
}

void close_notice(const Desktop& desktop, std::string_view id) {
  desktop.state.notices.close_lasting(id, send_lasting_to_pages(desktop));
}

void deliver_notices(const Desktop& desktop, std::string_view label) {
  // Only the first connection finds waiting notices. The lasting list then goes to the window
  // `label` alone, which may have opened after the earlier sends.
  desktop.state.notices.page_connected(send_to_pages(desktop));
  desktop.state.notices.send_lasting(
      [&app = desktop.app, label = std::string(label)](const std::vector<Notice>& lasting) {
        app.emit_to(label, lasting_event, core::json::write_value(lasting));
      });
}

}  // namespace orivane::state
