#include "core/dirty_flag.hpp"

namespace orivane::core {

void DirtyFlag::store(bool value) {
  m_value.store(value);
  if (!value) return;
  // Under the mutex, so a waiter that has just seen the flag clear is inside its wait before the notice.
  std::lock_guard guard(m_mutex);
  m_set.notify_all();
}

bool DirtyFlag::exchange(bool value) {
  const bool was = m_value.exchange(value);
  if (value && !was) {
    std::lock_guard guard(m_mutex);
    m_set.notify_all();
  }
  return was;
}

bool DirtyFlag::wait_until_set(core::StopToken stop) const {
  const StopCallback wake(stop, [this] {
    std::lock_guard guard(m_mutex);
    m_set.notify_all();
  });
  std::unique_lock lock(m_mutex);
  m_set.wait(lock, [&] { return m_value.load() || stop.stop_requested(); });
  return m_value.load();
}

bool DirtyFlag::wait_until_set(core::StopToken stop, const Clock& clock, SteadyTime deadline) const {
  const StopCallback wake(stop, [this] {
    std::lock_guard guard(m_mutex);
    m_set.notify_all();
  });
  std::unique_lock lock(m_mutex);
  while (!m_value.load() && !stop.stop_requested() && clock.steady_now() < deadline) {
    clock.wait_until(lock, m_set, deadline);
  }
  return m_value.load();
}

}  // namespace orivane::core
