#pragma once
// Notices: what the person must learn of something that went wrong, or right again, away from any call of
// theirs (a setting that could not be saved, a configuration that did not read). Each is written to the log
// and standard error at once and sent as the "notice" event to every open page, which shows it as a toast.
// A notice raised before any page has connected waits for the first one, so a start's notice is not lost.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.hpp"

namespace orivane::app {

struct Desktop;

enum class NoticeKind { error, info };

// The "notice" payload.
struct Notice {
  std::string kind;  // "error" or "info"
  std::string text;  // what the page shows
};

const core::json::Record<Notice>& json_record(std::type_identity<Notice>);

// The notices that wait for the first page; AppState holds one.
class NoticeBoard {
 public:
  using Send = std::function<void(const Notice&)>;
  // Sends the notice now once a page has connected, else keeps it.
  void post(Notice notice, const Send& send);
  // A page connected: from now on notices go out at once, and those that waited go now.
  void page_connected(const Send& send);

 private:
  std::mutex m_lock;
  bool m_page_seen = false;
  std::vector<Notice> m_waiting;
};

// Tells the person: `text` to every open page, and `fact` (the same facts, with full paths) to the log as
// "<feature>: <fact>" and to standard error as "orivane: <fact>".
void tell_user(const Desktop& desktop, NoticeKind kind, std::string text, std::string_view feature,
               std::string_view fact);

// Called whenever a page connects or leaves (the shell's page-link handler).
void deliver_waiting_notices(const Desktop& desktop);

}  // namespace orivane::app
