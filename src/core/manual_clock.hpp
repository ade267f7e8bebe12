#pragma once
// A clock that only moves when a test moves it. Timed waits on it end when `advance` reaches their deadline,
// so tests of timers, time-outs and polling loops run without sleeping.

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/clock.hpp"

namespace orivane::core {

class ManualClock final : public Clock {
 public:
  // Starts at the given system time (default: 2024-01-01 00:00 UTC) and an arbitrary steady time.
  explicit ManualClock(SystemTime start = SystemTime{std::chrono::seconds{1704067200}});

  SystemTime system_now() const override;
  SteadyTime steady_now() const override;
  void wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable_any& wakeup,
                  SteadyTime deadline) const override;

  // Moves both times forward and wakes every timed wait on this clock.
  void advance(std::chrono::steady_clock::duration step);
  // Sets the system time alone (timestamps before the epoch, a clock set back); steady time is unchanged.
  void set_system_time(SystemTime time);

  // Blocks until `count` more deadlines have been taken by timed waits on this clock than earlier calls
  // awaited, so that a following `advance` is measured from deadlines already taken. Deadlines are counted
  // as they are taken, not as waiters are present: a wait that a send has already ended still counts once
  // and cannot stand in for the wait that follows it, and a thread waiting again for the same deadline
  // after an early wake-up does not count twice.
  void await_timed_waits(std::size_t count) const;
  // Blocks until at least `count` threads are inside a timed wait on this clock right now: for tests whose
  // earlier steps took deadlines of their own that no one counted.
  void await_waiting(std::size_t count) const;
  // Blocks until a thread has gone into a timed wait on this clock since the last `advance`: the thread
  // under test has settled on a deadline measured from the time as it is now, so moving time again cannot
  // fall between its look at the time and its wait.
  void await_wait_since_advance() const;
  // How many timed waits began on this clock so far, and a wait until more did: a thread woken by what it waits
  // for (not by time) has seen it once it waits again.
  std::size_t waits_entered() const;
  void await_waits_entered(std::size_t count) const;

 private:
  // A thread's serial number rather than its id: a later thread may be given the id of one that ended.
  using Waiter = std::pair<const std::condition_variable_any*, std::uint64_t>;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_deadlines_changed;
  mutable std::vector<std::condition_variable_any*> m_waiting;
  mutable std::map<Waiter, SteadyTime> m_last_deadline;
  mutable std::size_t m_deadlines_taken = 0;
  mutable std::size_t m_deadlines_awaited = 0;
  mutable std::size_t m_waits_entered = 0;  // counted under the lock, right where a wait begins
  std::size_t m_waits_at_advance = 0;
  SystemTime m_system;
  SteadyTime m_steady{std::chrono::hours{1}};
};

}  // namespace orivane::core
