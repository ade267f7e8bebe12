#pragma once
// The messages waiting to be written to one page's socket. Replies and events go out in the order given; a
// snapshot (a whole state the page replaces its own with, sent again on every change) waits in a slot of its
// own, one per event name, where a newer one replaces the one not yet written, and it goes out only when no
// reply or event waits. So a page that reads slowly, or not at all, holds at most one snapshot per name, a
// command's reply never waits behind snapshots, and a page whose replies and events pile up past the bounds
// has fallen too far behind: the queue refuses more, and the socket is closed (the page reconnects).

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orivane::webshell::bridge {

using OutgoingMessage = std::shared_ptr<const std::string>;

struct SendQueueBounds {
  // Replies and events waiting; a single one larger than `bytes` is still taken when nothing else waits.
  std::size_t messages = 4096;
  std::size_t bytes = 16 << 20;
};

class SendQueue {
 public:
  explicit SendQueue(SendQueueBounds bounds = {}) : m_bounds(bounds) {}

  // A reply or event. False when it would take the queue past its bounds: the message is not kept.
  [[nodiscard]] bool push(OutgoingMessage message);
  // The newest snapshot of the event `name`, replacing one of that name still waiting.
  void push_snapshot(std::string_view name, OutgoingMessage message);
  // The next message to write, taken out of the queue; null when nothing waits.
  OutgoingMessage pop();
  void clear();

  // Bytes of every message waiting, snapshots included.
  std::size_t waiting_bytes() const;

 private:
  SendQueueBounds m_bounds;
  std::deque<OutgoingMessage> m_in_order;
  std::size_t m_in_order_bytes = 0;
  // Oldest name first, so that one snapshot sent often does not keep another from going out.
  std::vector<std::pair<std::string, OutgoingMessage>> m_snapshots;
};

}  // namespace orivane::webshell::bridge
