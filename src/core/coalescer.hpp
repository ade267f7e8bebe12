#pragma once
// Runs one job on a worker for a burst of requests: a request while the job runs asks for one more run, and
// any number of such requests make only that one. Each run reads the latest state itself, so the last run
// always sees the last request's state and no burst ever piles up threads.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace orivane::core {

class Coalescer : public std::enable_shared_from_this<Coalescer> {
 public:
  using Spawn = std::function<void(std::function<void()>)>;

  // `spawn` starts work on another thread; `job` is the work, run there.
  static std::shared_ptr<Coalescer> make(Spawn spawn, std::function<void()> job) {
    return std::shared_ptr<Coalescer>(new Coalescer(std::move(spawn), std::move(job)));
  }

  void request() {
    {
      std::lock_guard lock(m_mutex);
      if (m_running) {
        m_again = true;
        return;
      }
      m_running = true;
    }
    m_spawn([self = shared_from_this()] { self->drain(); });
  }

  // Blocks until no run is going or asked for.
  void wait_idle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_running; });
  }

 private:
  Coalescer(Spawn spawn, std::function<void()> job) : m_spawn(std::move(spawn)), m_job(std::move(job)) {}

  void drain() {
    for (;;) {
      m_job();
      std::lock_guard lock(m_mutex);
      if (!m_again) {
        m_running = false;
        m_idle.notify_all();
        return;
      }
      m_again = false;
    }
  }

  Spawn m_spawn;
  std::function<void()> m_job;
  std::mutex m_mutex;
  std::condition_variable m_idle;
  bool m_running = false;
  bool m_again = false;
};

}  // namespace orivane::core
