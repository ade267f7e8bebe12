#include "state/command_threads.hpp"

#include "state/app_state.hpp"

namespace orivane::state {

std::shared_ptr<core::NamedThread> start_command_thread(AppState& state,
                                                        const std::function<core::NamedThread()>& start) {
  return state.command_threads.with([&](CommandThreads& threads) -> std::shared_ptr<core::NamedThread> {
    if (threads.closed) return nullptr;
    auto thread = std::make_shared<core::NamedThread>(start());
    threads.running.push_back(thread);
    return thread;
  });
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
