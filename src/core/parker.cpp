#include "core/parker.hpp"

namespace orivane::core {

void Parker::unpark() {
  std::lock_guard guard(m_mutex);
  m_token = true;
  m_wakeup.notify_all();
}

ParkEnd Parker::park(const Clock& clock, core::StopToken stop, std::chrono::steady_clock::duration period) {
  const core::StopCallback on_stop(stop, [this] {
    std::lock_guard guard(m_mutex);
    m_wakeup.notify_all();
  });
  const SteadyTime deadline = clock.steady_now() + period;
  std::unique_lock lock(m_mutex);
  for (;;) {
    if (stop.stop_requested()) return ParkEnd::stop_requested;
    if (m_token) {
      m_token = false;
      return ParkEnd::woken;
    }
    if (clock.steady_now() >= deadline) return ParkEnd::elapsed;
    clock.wait_until(lock, m_wakeup, deadline);
  }
}

}  // namespace orivane::core
