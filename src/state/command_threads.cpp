#include "state/command_threads.hpp"

#include "state/app_state.hpp"

namespace orivane::state {

std::shared_ptr<core::NamedThread> start_command_thread(AppState& state,
                                                        const std::function<core::NamedThread()>& start) {
  if (state.command_threads.with([](CommandThreads& threads) { return threads.closed; })) return nullptr;
  // Started outside the lock: a start may wait for its thread, which may start a command thread of its own (the tray
  // watch's first read starts the tray host).
  auto thread = std::make_shared<core::NamedThread>(start());
  const bool kept = state.command_threads.with([&](CommandThreads& threads) {
    if (threads.closed) return false;
    threads.running.push_back(thread);
    return true;
  });
  // The join came meanwhile and did not see this thread: it is stopped and joined here as the last owner goes.
  return kept ? thread : nullptr;
}

void join_command_threads(AppState& state) {
  const auto running = state.command_threads.with([](CommandThreads& threads) {
    threads.closed = true;
    return std::move(threads.running);
  });
  for (const auto& weak : running) {
    if (const auto thread = weak.lock()) {
      thread->request_stop();
      thread->join();
    }
  }
}

}  // namespace orivane::state
