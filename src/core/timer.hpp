#pragma once
// One timer service runs the program's delayed work (pop-up hide timers, debounces, delayed retries) on a
// single named thread, in deadline order. Time is read from an injectable clock, so tests advance a
// ManualClock instead of sleeping. Tasks must be short and must not throw: an escaping exception is fatal.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/clock.hpp"
#include "core/thread.hpp"

namespace orivane::core {

class TimerService {
 public:
  using TimerId = std::uint64_t;

  // `clock` must outlive the service. Starts the thread `thread_name`.
  explicit TimerService(const Clock& clock = system_clock(), std::string thread_name = "timers");
  ~TimerService();  // stops
  TimerService(const TimerService&) = delete;
  TimerService& operator=(const TimerService&) = delete;

  // Runs `task` on the service's thread once `delay` has passed. Tasks due at the same time run in the order
  // they were scheduled. After stop() the task is dropped.
  TimerId schedule_after(std::chrono::steady_clock::duration delay, std::function<void()> task);

  // True when the task was still waiting and now never runs; false when it ran, is running or is unknown.
  bool cancel(TimerId id);

  // How many tasks wait to run.
  std::size_t waiting();

  // Drops every waiting task, lets a running one finish and joins the thread. Not from inside a task.
  void stop();

 private:
  using Key = std::pair<SteadyTime, TimerId>;

  void run();

  const Clock& m_clock;
  std::mutex m_mutex;
  std::condition_variable_any m_changed;
  std::map<Key, std::function<void()>> m_waiting;
  std::map<TimerId, SteadyTime> m_deadlines;
  TimerId m_next_id = 1;
  bool m_stopping = false;
  NamedThread m_thread;  // last: starts once the members above exist
};

}  // namespace orivane::core
