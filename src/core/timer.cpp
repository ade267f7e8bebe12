#include "core/timer.hpp"

#include "core/stop.hpp"

namespace orivane::core {

TimerService::TimerService(const Clock& clock, std::string thread_name)
    : m_clock(clock), m_thread(std::move(thread_name), [this](core::StopToken) { run(); }) {}

TimerService::~TimerService() { stop(); }

TimerService::TimerId TimerService::schedule_after(std::chrono::steady_clock::duration delay,
                                                   std::function<void()> task) {
  std::lock_guard guard(m_mutex);
  const TimerId id = m_next_id++;
  if (m_stopping) return id;
  const SteadyTime deadline = m_clock.steady_now() + delay;
  m_waiting.emplace(Key{deadline, id}, std::move(task));
  m_deadlines.emplace(id, deadline);
  m_changed.notify_all();
  return id;
}

bool TimerService::cancel(TimerId id) {
  std::lock_guard guard(m_mutex);
  const auto found = m_deadlines.find(id);
  if (found == m_deadlines.end()) return false;
  m_waiting.erase(Key{found->second, id});
  m_deadlines.erase(found);
  m_changed.notify_all();
  return true;
}

std::size_t TimerService::waiting() {
  std::lock_guard guard(m_mutex);
  return m_waiting.size();
}

void TimerService::stop() {
  {
    std::lock_guard guard(m_mutex);
    m_stopping = true;
    m_waiting.clear();
    m_deadlines.clear();
    m_changed.notify_all();
  }
  m_thread.join();
}

void TimerService::run() {
  std::unique_lock lock(m_mutex);
  while (!m_stopping) {
    if (m_waiting.empty()) {
      m_changed.wait(lock);
      continue;
    }
    const auto first = m_waiting.begin();
    const SteadyTime deadline = first->first.first;
    if (m_clock.steady_now() < deadline) {
      m_clock.wait_until(lock, m_changed, deadline);
      continue;
    }
    std::function<void()> task = std::move(first->second);
    m_deadlines.erase(first->first.second);
    m_waiting.erase(first);
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace orivane::core
