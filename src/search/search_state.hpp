#pragma once
// The search's process-wide state: the index under its lock, the busy flag of the folder walk, and the threads
// the search starts on demand (the "search-index" walk, warm-ups, reveals). Stopping it (at shutdown, or when
// it is destroyed) asks those threads to stop and joins them, so none outlives what it uses; afterwards no
// new thread starts.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "core/thread.hpp"
#include "platform/platform.hpp"
#include "search/folder_walk.hpp"
#include "search/search_index.hpp"

namespace orivane::search {

// Starts a thread; throws std::system_error when the system refuses one, as std::thread does.
using ThreadStarter = std::function<core::NamedThread(std::string name, std::function<void(core::StopToken)> body)>;
core::NamedThread start_named_thread(std::string name, std::function<void(core::StopToken)> body);

inline constexpr std::chrono::seconds folder_index_lifetime{900};

class SearchState {
 public:
  SearchState(platform::Platform& platform, const core::Clock& clock, ThreadStarter start_thread = start_named_thread);
  ~SearchState();
  SearchState(const SearchState&) = delete;
  SearchState& operator=(const SearchState&) = delete;

  platform::Platform& platform() const { return m_platform; }
  const core::Clock& clock() const { return m_clock; }

  // Runs `read` or `change` on the index under the index lock; keep it short.
  template <typename Use>
  auto with_index(Use use) {
    std::lock_guard guard(m_index_lock);
    return use(m_index);
  }

  // Starts the folder walk in the background when none has completed, or the last one is more than 900 s
  // old, and none runs. Never waits.
  void ensure_folder_index();
  bool folder_walk_running() const { return m_walk_busy.load(); }

  // Runs `body` on a thread of its own until it ends or the state stops. False, with a line in the log, when
  // the thread cannot start or the state has stopped.
  bool start_worker(std::string name, std::function<void(core::StopToken)> body);

  // Asks every thread of the search to stop and waits for them. Idempotent.
  void stop();

 private:
  struct Worker {
    core::NamedThread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  void build_folder_index(core::StopToken stop);

  platform::Platform& m_platform;
  const core::Clock& m_clock;
  ThreadStarter m_start_thread;

  std::mutex m_index_lock;
  SearchIndex m_index;
  std::atomic<bool> m_walk_busy{false};

  std::mutex m_workers_lock;
  std::vector<Worker> m_workers;
  bool m_stopped = false;
};

}  // namespace orivane::search
