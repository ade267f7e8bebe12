#pragma once
// Collapses a burst of signals into one action: every signal starts the quiet period again, and the action
// runs on the timer service's thread once a whole quiet period has passed without one (the desktop
// refresh after an installer drops ten shortcuts). The action must be short, like every timer task.

#include <chrono>
#include <functional>
#include <memory>

#include "core/timer.hpp"

namespace orivane::core {

class Debounce {
 public:
  // `timers` must outlive this object.
  Debounce(TimerService& timers, std::chrono::steady_clock::duration quiet, std::function<void()> action);
  ~Debounce();  // cancels a waiting action
  Debounce(const Debounce&) = delete;
  Debounce& operator=(const Debounce&) = delete;

  // From any thread: the action runs one quiet period from now, unless another signal comes first.
  void signal();
  // Drops a waiting action; one already running finishes.
  void cancel();

 private:
  struct Pending;

  TimerService& m_timers;
  const std::chrono::steady_clock::duration m_quiet;
  // Shared with the waiting task, which may be running while this object goes.
  std::shared_ptr<Pending> m_pending;
};

}  // namespace orivane::core
