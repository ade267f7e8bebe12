/*
 * Runs the search's background work and swaps its results into the shared index. A search that
 * finds the folder list absent or too old claims the busy flag and starts a worker, which walks
 * without the index lock and takes it only to store the new list. Workers have a lock of their
 * own, which also guards the stopped flag.
 */
#include "search/search_state.hpp"

#include <system_error>

#include "core/log.hpp"

namespace orivane::search {

core::NamedThread start_named_thread(std::string name, std::function<void(core::StopToken)> body) {
  return core::NamedThread(std::move(name), std::move(body));
}

SearchState::SearchState(platform::Platform& platform, const core::Clock& clock, ThreadStarter start_thread)
    : m_platform(platform), m_clock(clock), m_start_thread(std::move(start_thread)) {}

SearchState::~SearchState() { stop(); }

void SearchState::ensure_folder_index() {
  const bool due = with_index([&](const SearchIndex& index) {
    return !index.folders_built || m_clock.steady_now() - *index.folders_built > folder_index_lifetime;
  });
  // `exchange` returns the old value, so of several searches arriving together only the one that
  // turns the flag on starts a walk. Age is tested first, so that a fresh index leaves the flag
  // alone.
  if (!due || m_walk_busy.exchange(true)) return;
  if (!start_worker("search-index", [this](core::StopToken stop) { build_folder_index(stop); })) {
    m_walk_busy = false;  // a later search tries again
  }
}

void SearchState::build_folder_index(core::StopToken stop) {
  const FolderLister list = [&files = m_platform.files](std::string_view folder) { return files.list_names(folder); };
  auto folders = build_folder_list(list, fixed_drive_roots(m_platform.drives.list()), m_clock, stop);
  with_index([&](SearchIndex& index) {
    index.folders = std::move(folders);
    // The age counts from the end of the walk, and a walk cut short by its cap or budget counts as
    // built too.
    index.folders_built = m_clock.steady_now();
  });
  // Cleared only after the list is stored; earlier, a search could still see the old time and
  // start a second walk.
  m_walk_busy = false;
}

bool SearchState::start_worker(std::string name, std::function<void(core::StopToken)> body) {
  std::lock_guard guard(m_workers_lock);
  if (m_stopped) return false;
  // Threads that ended are joined here, so the list stays as short as the work in flight.
  std::erase_if(m_workers, [](Worker& worker) {
    // The flag is set after the body has returned, so this join does not hold the lock through a
    // running body.
    if (!worker.done->load()) return false;
    worker.thread.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  try {
    auto thread = m_start_thread(name, [body = std::move(body), done](core::StopToken stop) {
      body(stop);
      *done = true;
    });
    m_workers.push_back({std::move(thread), std::move(done)});
    return true;
  } catch (const std::system_error& error) {
    core::write_log("search: cannot start thread '" + name + "': " + error.what());
    return false;
  }
}

void SearchState::stop() {
  std::vector<Worker> workers;
  {
    std::lock_guard guard(m_workers_lock);
    m_stopped = true;
    // The list is taken out so that joining happens without the lock: a warm-up still running may
    // call `start_worker`, which needs it, and would otherwise never finish.
    workers.swap(m_workers);
  }
  // All are asked before the first join, so they wind down side by side.
  for (auto& worker : workers) worker.thread.request_stop();
  for (auto& worker : workers) worker.thread.join();
}

}  // namespace orivane::search
