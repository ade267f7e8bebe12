#pragma once
// Notices: what the person must learn of something that went wrong, or right again, away from any call of
// theirs (a setting that could not be saved, a configuration that did not read). Each is written to the log
// and standard error at once and shown on the open pages. One that passes goes out as the "notice" event, which
// a page shows as a toast; one raised before any page has connected waits for the first one, so a start's notice
// is not lost. One that stays until the person closes it (settings that were lost) is kept: every page is sent the
// whole list of those, as the "lasting-notices" event, when it connects and whenever the list changes, so pages
// opened later show it too and a notice closed on one page goes from all.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.hpp"

namespace orivane::state {

struct Desktop;

enum class NoticeKind { error, warning, info };
enum class NoticeLife { passing, until_closed };

// The "notice" payload, and one entry of the "lasting-notices" payload.
struct Notice {
  std::string kind;               // "error", "warning" or "info"
  std::string text;               // what the page shows
  std::optional<std::string> id;  // a notice that stays until closed, by which it is closed; none for one that passes
};

const core::json::Record<Notice>& json_record(std::type_identity<Notice>);

// The notices that wait for the first page, and those that stay until closed; AppState holds one.
class NoticeBoard {
 public:
  using Send = std::function<void(const Notice&)>;
  using SendLasting = std::function<void(const std::vector<Notice>&)>;
  // Sends the notice now once a page has connected, else keeps it.
  void post(Notice notice, const Send& send);
  // A page connected: from now on notices go out at once, and those that waited go now.
  void page_connected(const Send& send);

  // Keeps a notice until it is closed, under an id of its own, and sends the new list.
  void post_lasting(Notice notice, const SendLasting& send);
  // Closes the lasting notice of that id and sends the new list; an id no longer kept (closed on another page
  // already) closes nothing.
  void close_lasting(std::string_view id, const SendLasting& send);
  // Sends the list as it is.
  void send_lasting(const SendLasting& send);

 private:
  std::mutex m_lock;
  bool m_page_seen = false;
  std::vector<Notice> m_waiting;
  std::vector<Notice> m_lasting;
  std::uint64_t m_lasting_count = 0;
};

// Tells the person: `text` on every open page, as a toast that passes or a notice that stays until closed, and
// `fact` (the same facts, with full paths) to the log as "<feature>: <fact>" and to standard error as
// "orivane: <fact>".
void tell_user(const Desktop& desktop, NoticeKind kind, std::string text, std::string_view feature,
               std::string_view fact, NoticeLife life = NoticeLife::passing);

// Closes a notice that stays until closed, on every page (the close_notice command).
void close_notice(const Desktop& desktop, std::string_view id);

// Called whenever the page of `label` connects or leaves (the shell's page-link handler): the first page gets the
// notices that waited, and a page that connects the notices that stay.
void deliver_notices(const Desktop& desktop, std::string_view label);

}  // namespace orivane::state
