#pragma once
// A thread's park and wake with a token: a wake that comes while the thread is busy is kept and ends its next
// park at once, so a wake is never lost between a thread's last look at its condition and its park.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/clock.hpp"
#include "core/stop.hpp"

namespace orivane::core {

enum class ParkEnd { elapsed, woken, stop_requested };

class Parker {
 public:
  // Gives the token; one park takes it. Any thread, any time.
  void unpark();
  // Waits until the token is given, `period` passed on `clock`, or a stop is requested; takes the token.
  ParkEnd park(const Clock& clock, core::StopToken stop, std::chrono::steady_clock::duration period);

 private:
  std::mutex m_mutex;
  std::condition_variable_any m_wakeup;
  bool m_token = false;
};

}  // namespace orivane::core
