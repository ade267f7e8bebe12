#include "core/thread.hpp"

#include <mutex>

namespace orivane::core {
namespace {

thread_local std::string t_thread_name;

}  // namespace

NamedThread& NamedThread::operator=(NamedThread&& other) noexcept {
  if (this != &other) {
    stop_and_join();
    m_name = std::move(other.m_name);
    m_stop = std::move(other.m_stop);
    m_thread = std::move(other.m_thread);
  }
  return *this;
}

NamedThread::~NamedThread() { stop_and_join(); }

void NamedThread::stop_and_join() {
  if (!m_thread.joinable()) return;
  m_stop.request_stop();
  m_thread.join();
}

void NamedThread::join() {
  if (m_thread.joinable()) m_thread.join();
}

std::string_view current_thread_name() { return t_thread_name; }

void set_current_thread_name(std::string name) { t_thread_name = std::move(name); }

void name_current_thread(std::string name) {
  os::set_thread_name(name);
  set_current_thread_name(std::move(name));
}

WaitEnd wait_unless_stopped(const Clock& clock, const StopToken& token, std::chrono::steady_clock::duration period) {
  std::mutex mutex;
  std::condition_variable_any wakeup;
  const StopCallback on_stop(token, [&] {
    std::lock_guard guard(mutex);
    wakeup.notify_all();
  });
  const SteadyTime deadline = clock.steady_now() + period;
  std::unique_lock lock(mutex);
  while (!token.stop_requested()) {
    if (clock.steady_now() >= deadline) return WaitEnd::elapsed;
    clock.wait_until(lock, wakeup, deadline);
  }
  return WaitEnd::stop_requested;
}

}  // namespace orivane::core
