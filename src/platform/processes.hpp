#pragma once
// Processes: this process's identity, children of our own executable talking through line pipes, watching
// another process's end, and named mutexes shared by every process of the user's session.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orivane::platform {

// A child process with a pipe to its standard input and one from its standard output; its standard error goes
// nowhere. Destroying the handle closes both pipes and never kills the child; a child that ends later is still
// reaped, so no ended child is left behind.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  virtual std::uint32_t id() const = 0;
  // Writes the line and a line feed; fails once the input is closed or the child stopped reading.
  virtual core::Result<void> write_line(std::string_view line) = 0;
  // The next line of output without its line ending; none at the end of output. Without a time-out it waits
  // as long as it takes; an expired time-out fails with error_code::timeout.
  virtual core::Result<std::optional<std::string>> read_line(
      std::optional<std::chrono::milliseconds> timeout = std::nullopt) = 0;
  virtual void close_input() = 0;
  // The exit code once the child has ended (128 + the signal number when a signal ended it).
  virtual std::optional<int> poll_exit() = 0;
  virtual std::optional<int> wait_exit(std::chrono::milliseconds timeout) = 0;
  // Ends the child at once and waits until it is gone, so that no ended child is left behind; a child that
  // already ended is only reaped.
  virtual void kill() = 0;
};

// Another process, opened by id, whose end can be awaited.
class ProcessWatch {
 public:
  virtual ~ProcessWatch() = default;
  // True once the process has ended; without a time-out it waits as long as it takes.
  virtual bool wait_exit(std::optional<std::chrono::milliseconds> timeout) = 0;
};

// A process started apart from this one: its standard input and error on the null device, its standard output
// a pipe to us (so that it can say when it is ready), no other handle or descriptor of ours, outside our
// process group and terminal, so that it outlives us whatever ends us. Destroying the handle never kills it;
// its end is still reaped.
class DetachedProcess {
 public:
  virtual ~DetachedProcess() = default;
  virtual std::uint32_t id() const = 0;
  // True once it has ended; never waits.
  virtual core::Result<bool> has_ended() = 0;
  // The next line of its output without the line ending; none once its output is closed (it ended). An
  // expired time-out fails with error_code::timeout.
  virtual core::Result<std::optional<std::string>> read_line(std::chrono::milliseconds timeout) = 0;
};

// Held while the object lives.
class NamedMutex {
 public:
  virtual ~NamedMutex() = default;
};

// Held while this process answers the system's request that it end; dropping it gives the request back its
// default handling.
class EndRequestWatch {
 public:
  virtual ~EndRequestWatch() = default;
};

class Processes {
 public:
  virtual ~Processes() = default;
  virtual std::string own_executable_path() = 0;
  virtual std::uint32_t own_process_id() = 0;
  // Starts our own executable with the arguments (no shell ever reads them).
  virtual core::Result<std::unique_ptr<ChildProcess>> spawn_self(const std::vector<std::string>& args) = 0;
  // Starts our own executable apart from this process (see DetachedProcess).
  virtual core::Result<std::unique_ptr<DetachedProcess>> start_detached_self(const std::vector<std::string>& args) = 0;
  virtual core::Result<std::unique_ptr<ProcessWatch>> open_process(std::uint32_t id) = 0;
  // The full path of another process's executable as the system reports it; none when it cannot be read
  // (the process ended, or it is elevated or protected).
  virtual std::optional<std::string> process_image_path(std::uint32_t id) = 0;
  // Takes the session-wide mutex of that name; fails with error_code::already_exists while another holds it.
  virtual core::Result<std::unique_ptr<NamedMutex>> try_lock_named_mutex(std::string_view name) = 0;
  // Calls `on_end` on a thread of its own whenever the system asks this process to end: the end of the user's
  // session on Windows (log off, restart, shut down), a termination or interrupt signal on the simulated
  // world's host. The system may end the process as soon as `on_end` returns, so `on_end` does the orderly
  // shutdown itself before returning. One watch at a time: a second fails with error_code::already_exists.
  virtual core::Result<std::unique_ptr<EndRequestWatch>> watch_end_request(std::function<void()> on_end) = 0;
};

}  // namespace orivane::platform
