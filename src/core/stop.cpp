#include "core/stop.hpp"

namespace orivane::core::stop_detail {

bool StopState::stop_requested() const { return m_stopped.load(); }

bool StopState::request_stop() {
  std::unique_lock lock(m_mutex);
  if (m_stopped) return false;
  m_stopped = true;
  m_requester = std::this_thread::get_id();
  while (m_head) {
    CallbackNode* node = m_head;
    m_head = node->m_next;
    if (m_head) m_head->m_prev = nullptr;
    node->m_linked = false;
    m_running = node;
    lock.unlock();
    // The node may destroy itself here: after the call only its address is compared, never read.
    node->m_run(*node);
    lock.lock();
    m_running = nullptr;
    m_ran.notify_all();
  }
  return true;
}

void StopState::add(CallbackNode& node) {
  {
    std::lock_guard guard(m_mutex);
    if (!m_stopped) {
      node.m_prev = nullptr;
      node.m_next = m_head;
      if (m_head) m_head->m_prev = &node;
      m_head = &node;
      node.m_linked = true;
      return;
    }
  }
  node.m_run(node);
}

void StopState::remove(CallbackNode& node) {
  std::unique_lock lock(m_mutex);
  if (node.m_linked) {
    if (node.m_prev) node.m_prev->m_next = node.m_next;
    if (node.m_next) node.m_next->m_prev = node.m_prev;
    if (m_head == &node) m_head = node.m_next;
    node.m_linked = false;
    return;
  }
  // A callback that destroys itself while it runs must not wait for itself.
  if (m_requester == std::this_thread::get_id()) return;
  m_ran.wait(lock, [&] { return m_running != &node; });
}

}  // namespace orivane::core::stop_detail
