#pragma once
// The program's sense of time, injectable: system time for timestamps and ids, steady time for waits.
// Code that waits takes a `Clock` so that tests drive it with a `ManualClock` instead of sleeping.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orivane::core {

using SystemTime = std::chrono::system_clock::time_point;
using SteadyTime = std::chrono::steady_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;

  virtual SystemTime system_now() const = 0;
  virtual SteadyTime steady_now() const = 0;

  // Releases `lock` and blocks until `wakeup` is notified or this clock's steady time reaches `deadline`,
  // then takes `lock` again. It may return early: callers re-check their condition and the time.
  virtual void wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wakeup,
                          SteadyTime deadline) const = 0;
};

// The real clocks of the machine; one instance serves the whole process.
const Clock& system_clock();

// Whole milliseconds and seconds since 1970-01-01 00:00 UTC; 0 when the clock reads earlier.
std::uint64_t unix_milliseconds(const Clock& clock);
std::uint64_t unix_seconds(const Clock& clock);

}  // namespace orivane::core
