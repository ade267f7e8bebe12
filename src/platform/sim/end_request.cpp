#include "platform/sim/end_request.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "core/thread.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {
namespace {

constexpr char end_requested = 1;
constexpr char stop_watching = 0;

// The handler may only write to a pipe; the watch's thread does the rest.
std::atomic<int> signal_pipe{-1};

void on_end_signal(int) {
  const char byte = end_requested;
  (void)!::write(signal_pipe.load(), &byte, 1);
}

class SignalWatch final : public EndRequestWatch {
 public:
  SignalWatch(int read_end, int write_end, struct sigaction earlier_term, struct sigaction earlier_interrupt,
              std::function<void()> on_end)
      : m_read_end(read_end),
        m_write_end(write_end),
        m_earlier_term(earlier_term),
        m_earlier_interrupt(earlier_interrupt),
        m_thread("end-request", [read_end, on_end = std::move(on_end)] {
          char byte = stop_watching;
          while (::read(read_end, &byte, 1) == 1 && byte == end_requested) on_end();
        }) {}

  ~SignalWatch() override {
    ::sigaction(SIGTERM, &m_earlier_term, nullptr);
    ::sigaction(SIGINT, &m_earlier_interrupt, nullptr);
    signal_pipe = -1;
    const char byte = stop_watching;
    (void)!::write(m_write_end, &byte, 1);
    m_thread = core::NamedThread();
    ::close(m_read_end);
    ::close(m_write_end);
  }

 private:
  int m_read_end;
  int m_write_end;
  struct sigaction m_earlier_term;
  struct sigaction m_earlier_interrupt;
  core::NamedThread m_thread;
};

}  // namespace

core::Result<std::unique_ptr<EndRequestWatch>> watch_end_signals(std::function<void()> on_end) {
  if (signal_pipe.load() != -1) return make_error(error_code::already_exists, "the end request is watched already");
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) return last_host_error();
  signal_pipe = ends[1];
  struct sigaction action {};
  action.sa_handler = on_end_signal;
  ::sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  struct sigaction earlier_term {};
  struct sigaction earlier_interrupt {};
  ::sigaction(SIGTERM, &action, &earlier_term);
  ::sigaction(SIGINT, &action, &earlier_interrupt);
  return std::unique_ptr<EndRequestWatch>(
      std::make_unique<SignalWatch>(ends[0], ends[1], earlier_term, earlier_interrupt, std::move(on_end)));
}

}  // namespace orivane::platform::sim
