/*
 * Runs calls side by side and stops waiting for the slow ones at a deadline. Each thread sets its
 * flag in a shared block once its call returns; the caller waits on those flags, then joins or
 * detaches each thread by them.
 */
#include "core/bounded_call.hpp"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "core/thread.hpp"

namespace orivane::core {
namespace {

// Shared with the calls' threads, which may outlive the caller's wait.
struct CallsDone {
  std::mutex mutex;
  std::condition_variable_any ended;
  std::vector<bool> done;
};

}  // namespace

std::vector<std::string> run_within(std::string_view thread_name, std::chrono::steady_clock::duration limit,
                                    std::vector<BoundedCall> calls, const Clock& clock) {
  auto state = std::make_shared<CallsDone>();
  state->done.assign(calls.size(), false);
  std::vector<std::thread> runners;
  runners.reserve(calls.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // The thread owns its name, its call and a share of the state, since it may run on after this
    // function has returned.
    runners.emplace_back([name = std::string(thread_name), call = std::move(calls[i].call), state, i] {
      name_current_thread(name);
      call();
      std::lock_guard hold(state->mutex);
      state->done[i] = true;
      state->ended.notify_all();
    });
  }
  const SteadyTime deadline = clock.steady_now() + limit;
  std::unique_lock lock(state->mutex);
  // With no calls this is true at once, so nothing is waited for.
  const auto all_done = [&] { return std::all_of(state->done.begin(), state->done.end(), [](bool d) { return d; }); };
  while (!all_done() && clock.steady_now() < deadline) clock.wait_until(lock, state->ended, deadline);
  // One snapshot decides for every thread: a call that ends after it is still detached and
  // reported, while a join waits only for a thread whose call has returned.
  const std::vector<bool> done = state->done;
  lock.unlock();
  std::vector<std::string> still_running;
  for (std::size_t i = 0; i < runners.size(); ++i) {
    if (done[i]) {
      runners[i].join();
    } else {
      runners[i].detach();
      still_running.push_back(std::move(calls[i].what));
    }
  }
  return still_running;
}

}  // namespace orivane::core
