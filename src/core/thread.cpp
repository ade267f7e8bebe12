#include "core/thread.hpp"

#include <algorithm>
#include <array>
#include <mutex>

namespace orivane::core {
namespace {

// Plain bytes rather than a std::string: a thread-local with a destructor corrupts the heap when a thread of the
// Windows build ends (mingw-w64 frees its storage before running the destructor).
thread_local std::array<char, 63> t_thread_name{};
thread_local std::size_t t_thread_name_size = 0;

// The longest prefix that fits and does not end inside a UTF-8 sequence.
std::size_t fitting_size(std::string_view name) {
  if (name.size() <= t_thread_name.size()) return name.size();
  std::size_t size = t_thread_name.size();
  while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) --size;
  return size;
}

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

std::string_view current_thread_name() { return {t_thread_name.data(), t_thread_name_size}; }

void set_current_thread_name(std::string_view name) {
  t_thread_name_size = fitting_size(name);
  std::copy_n(name.begin(), t_thread_name_size, t_thread_name.begin());
}

void name_current_thread(std::string_view name) {
  os::set_thread_name(name);
  set_current_thread_name(name);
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
