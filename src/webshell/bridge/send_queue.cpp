#include "webshell/bridge/send_queue.hpp"

#include <algorithm>

namespace orivane::webshell::bridge {

bool SendQueue::push(OutgoingMessage message) {
  const std::size_t bytes = m_in_order_bytes + message->size();
  const bool over = m_in_order.size() + 1 > m_bounds.messages || (bytes > m_bounds.bytes && !m_in_order.empty());
  if (over) return false;
  m_in_order_bytes = bytes;
  m_in_order.push_back(std::move(message));
  return true;
}

void SendQueue::push_snapshot(std::string_view name, OutgoingMessage message) {
  const auto same = std::ranges::find(m_snapshots, name, &std::pair<std::string, OutgoingMessage>::first);
  if (same != m_snapshots.end()) {
    same->second = std::move(message);
  } else {
    m_snapshots.emplace_back(std::string(name), std::move(message));
  }
}

OutgoingMessage SendQueue::pop() {
  if (!m_in_order.empty()) {
    OutgoingMessage next = std::move(m_in_order.front());
    m_in_order.pop_front();
    m_in_order_bytes -= next->size();
    return next;
  }
  if (m_snapshots.empty()) return nullptr;
  OutgoingMessage next = std::move(m_snapshots.front().second);
  m_snapshots.erase(m_snapshots.begin());
  return next;
}

void SendQueue::clear() {
  m_in_order.clear();
  m_in_order_bytes = 0;
  m_snapshots.clear();
}

std::size_t SendQueue::waiting_bytes() const {
  std::size_t bytes = m_in_order_bytes;
  for (const auto& [name, message] : m_snapshots) bytes += message->size();
  return bytes;
}

}  // namespace orivane::webshell::bridge
