#include "core/debounce.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace orivane::core {

struct Debounce::Pending {
  explicit Pending(std::function<void()> run) : action(std::move(run)) {}

  const std::function<void()> action;
  std::mutex mutex;
  std::optional<TimerService::TimerId> task;
  // Moves on with every signal and cancel, so a task that was already starting when a later signal came
  // sees it is no longer the last one and leaves the action to the newer task.
  std::uint64_t generation = 0;
};

Debounce::Debounce(TimerService& timers, std::chrono::steady_clock::duration quiet, std::function<void()> action)
    : m_timers(timers), m_quiet(quiet), m_pending(std::make_shared<Pending>(std::move(action))) {}

Debounce::~Debounce() { cancel(); }

void Debounce::signal() {
  std::lock_guard guard(m_pending->mutex);
  if (m_pending->task) m_timers.cancel(*m_pending->task);
  const std::uint64_t generation = ++m_pending->generation;
  // The task holds the shared part only weakly: once this object is gone, nothing runs.
  m_pending->task = m_timers.schedule_after(m_quiet, [weak = std::weak_ptr<Pending>(m_pending), generation] {
    const auto pending = weak.lock();
    if (!pending) return;
    {
      std::lock_guard task_guard(pending->mutex);
      if (pending->generation != generation) return;
      pending->task.reset();
    }
    pending->action();
  });
}

void Debounce::cancel() {
  std::lock_guard guard(m_pending->mutex);
  if (m_pending->task) m_timers.cancel(*m_pending->task);
  m_pending->task.reset();
  ++m_pending->generation;
}

}  // namespace orivane::core
