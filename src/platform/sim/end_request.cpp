#include "platform/sim/end_request.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>

#include "core/thread.hpp"
#include "platform/early_end_request.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

constexpr char end_requested = 1;
constexpr char stop_watching = 0;

// The handler may only write to a pipe; the watch's thread does the rest. A byte written before the watch
// exists waits in the pipe for it.
std::atomic<int> signal_pipe{-1};

void on_end_signal(int) {
  const char byte = end_requested;
  (void)!::write(signal_pipe.load(), &byte, 1);
}

// The pipe the handlers write to, with the handlers they replaced.
struct SignalPipe {
  int read_end = -1;
  int write_end = -1;
  struct sigaction earlier_term {};
  struct sigaction earlier_interrupt {};
};

std::mutex pipe_mutex;
std::optional<SignalPipe> held_pipe;  // made by hold_end_requests, not yet taken by a watch

core::Result<SignalPipe> install_signal_pipe() {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) return last_host_error();
  SignalPipe pipe{.read_end = ends[0], .write_end = ends[1]};
  signal_pipe = ends[1];
  struct sigaction action {};
  action.sa_handler = on_end_signal;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, &pipe.earlier_term);
  ::sigaction(SIGINT, &action, &pipe.earlier_interrupt);
  return pipe;
}

class SignalWatch final : public EndRequestWatch {
 public:
  SignalWatch(SignalPipe pipe, std::function<void()> on_end)
      : m_pipe(pipe), m_thread("end-request", [read_end = pipe.read_end, on_end = std::move(on_end)] {
          char byte = stop_watching;
          while (::read(read_end, &byte, 1) == 1 && byte == end_requested) on_end();
        }) {}

  ~SignalWatch() override {
    const std::lock_guard guard(pipe_mutex);
    ::sigaction(SIGTERM, &m_pipe.earlier_term, nullptr);
    ::sigaction(SIGINT, &m_pipe.earlier_interrupt, nullptr);
    signal_pipe = -1;
    const char byte = stop_watching;
    (void)!::write(m_pipe.write_end, &byte, 1);
    m_thread = core::NamedThread();
    ::close(m_pipe.read_end);
    ::close(m_pipe.write_end);
  }

 private:
  SignalPipe m_pipe;
  core::NamedThread m_thread;
};

}  // namespace

core::Result<std::unique_ptr<EndRequestWatch>> watch_end_signals(std::function<void()> on_end) {
  const std::lock_guard guard(pipe_mutex);
  std::optional<SignalPipe> pipe = std::exchange(held_pipe, std::nullopt);
  if (!pipe) {
    if (signal_pipe.load() != -1) return make_error(error_code::already_exists, "the end request is watched already");
    auto installed = install_signal_pipe();
    if (!installed) return installed.error();
    pipe = *installed;
  }
  return std::unique_ptr<EndRequestWatch>(std::make_unique<SignalWatch>(*pipe, std::move(on_end)));
}

}  // namespace orivane::platform::sim

namespace orivane::platform {

void hold_end_requests() {
  const std::lock_guard guard(sim::pipe_mutex);
  if (sim::held_pipe || sim::signal_pipe.load() != -1) return;
  if (auto installed = sim::install_signal_pipe()) sim::held_pipe = *installed;
}

}  // namespace orivane::platform
