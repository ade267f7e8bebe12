#pragma once
// Threads a command starts on its first use (the dock's tray watch). The command's own state keeps each one; the
// workers join those still running before the process ends, since the end runs the static destructors that such
// a thread may still be reading, and none starts after that.

#include <functional>
#include <memory>
#include <vector>

#include "core/thread.hpp"

namespace orivane::state {

struct CommandThreads {
  bool closed = false;
  std::vector<std::weak_ptr<core::NamedThread>> running;
};

struct AppState;

// The thread `start` makes, kept for the join; none once the threads were joined (a thread made while they were
// being joined is stopped and joined before this returns). `start` runs without the threads' lock and may start
// command threads itself, or wait for a thread that does.
std::shared_ptr<core::NamedThread> start_command_thread(AppState& state,
                                                        const std::function<core::NamedThread()>& start);
// Stops and joins every command thread still running; later starts make none.
void join_command_threads(AppState& state);

}  // namespace orivane::state
