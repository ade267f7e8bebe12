/*
 * Requests wait in a list in arrival order, and a map from key to list position finds a queued
 * duplicate without a scan, so both must change together.
 */
#include "icons/icon_queue.hpp"

#include <utility>

namespace orivane::icons {

void IconQueue::add(scanner::IconBatch batch) {
  for (auto& request : batch) {
    if (const auto queued = m_by_key.find(request.key); queued != m_by_key.end()) {
      m_order.erase(queued->second);
      m_by_key.erase(queued);
    }
    // Copied because the request is moved into the list before the map stores its key.
    const std::string key = request.key;
    m_by_key.emplace(key, m_order.insert(m_order.end(), std::move(request)));
  }
}

scanner::IconRequest IconQueue::take() {
  scanner::IconRequest request = std::move(m_order.front());
  m_order.pop_front();
  m_by_key.erase(request.key);
  return request;
}

}  // namespace orivane::icons
