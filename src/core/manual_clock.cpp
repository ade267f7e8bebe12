#include "core/manual_clock.hpp"

#include <algorithm>
#include <atomic>

namespace orivane::core {
namespace {

std::uint64_t this_thread_serial() {
  static std::atomic<std::uint64_t> next{1};
  thread_local const std::uint64_t serial = next.fetch_add(1);
  return serial;
}

// Holds the caller's lock and the clock's own lock as one, so that a condition variable releases both
// only once the waiting thread is inside the wait: an advance() can then never fall between the waiter's
// check of the time and its wait.
class BothLocks {
 public:
  BothLocks(std::unique_lock<std::mutex>& outer, std::unique_lock<std::mutex>& own) : m_outer(outer), m_own(own) {}
  void lock() {
    m_outer.lock();
    m_own.lock();
  }
  void unlock() {
    m_own.unlock();
    m_outer.unlock();
  }

 private:
  std::unique_lock<std::mutex>& m_outer;
  std::unique_lock<std::mutex>& m_own;
};

}  // namespace

ManualClock::ManualClock(SystemTime start) : m_system(start) {}

SystemTime ManualClock::system_now() const {
  std::lock_guard guard(m_mutex);
  return m_system;
}

SteadyTime ManualClock::steady_now() const {
  std::lock_guard guard(m_mutex);
  return m_steady;
}

void ManualClock::wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wakeup,
                             SteadyTime deadline) const {
  std::unique_lock own(m_mutex);
  if (m_steady >= deadline) return;
  const auto [last, first_wait] = m_last_deadline.try_emplace({&wakeup, this_thread_serial()}, deadline);
  if (first_wait || last->second != deadline) {
    last->second = deadline;
    ++m_deadlines_taken;
    m_deadlines_changed.notify_all();
  }
  m_waiting.push_back(&wakeup);
  ++m_waits_entered;
  m_deadlines_changed.notify_all();
  BothLocks both(lock, own);
  wakeup.wait(both);
  m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), &wakeup));
  m_deadlines_changed.notify_all();
}

void ManualClock::advance(std::chrono::steady_clock::duration step) {
  std::lock_guard guard(m_mutex);
  m_steady += step;
  m_system += std::chrono::duration_cast<SystemTime::duration>(step);
  m_waits_at_advance = m_waits_entered;
  // Notified under the clock's lock: a waiter still holds it until it is inside its wait.
  for (auto* wakeup : m_waiting) wakeup->notify_all();
}

void ManualClock::set_system_time(SystemTime time) {
  std::lock_guard guard(m_mutex);
  m_system = time;
}

void ManualClock::await_waiting(std::size_t count) const {
  std::unique_lock own(m_mutex);
  m_deadlines_changed.wait(own, [&] { return m_waiting.size() >= count; });
}

void ManualClock::await_wait_since_advance() const {
  std::unique_lock own(m_mutex);
  m_deadlines_changed.wait(own, [&] { return m_waits_entered > m_waits_at_advance; });
}

std::size_t ManualClock::waits_entered() const {
  const std::scoped_lock own(m_mutex);
  return m_waits_entered;
}

void ManualClock::await_waits_entered(std::size_t count) const {
  std::unique_lock own(m_mutex);
  m_deadlines_changed.wait(own, [&] { return m_waits_entered >= count; });
}

void ManualClock::await_timed_waits(std::size_t count) const {
  std::unique_lock own(m_mutex);
  m_deadlines_awaited += count;
  m_deadlines_changed.wait(own, [&] { return m_deadlines_taken >= m_deadlines_awaited; });
}

}  // namespace orivane::core
