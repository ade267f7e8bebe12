#pragma once
// Long-lived threads with a name and a stop path. A `NamedThread` asks its body to stop and joins it when
// it is destroyed, so no thread outlives its owner; the name is what fatal-error reports show.

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "core/clock.hpp"

namespace orivane::core {

class NamedThread {
 public:
  NamedThread() = default;
  // Starts `body` at once on a new thread; `body` should return soon after its token is asked to stop.
  NamedThread(std::string name, std::function<void(std::stop_token)> body);

  NamedThread(NamedThread&&) = default;
  NamedThread& operator=(NamedThread&&) = default;

  const std::string& name() const { return m_name; }
  bool joinable() const { return m_thread.joinable(); }
  void request_stop() { m_thread.request_stop(); }
  // Waits for the body to return; does nothing when no thread runs.
  void join();

 private:
  std::string m_name;
  std::jthread m_thread;
};

// The name of the calling thread: set by NamedThread for its threads, by `set_current_thread_name` for
// others (the process entry names the main thread); empty for a thread nobody named.
std::string_view current_thread_name();
void set_current_thread_name(std::string name);

enum class WaitEnd { elapsed, stop_requested };

// Waits `period` on `clock` unless a stop is requested first: the sleep of a polling thread.
WaitEnd wait_unless_stopped(const Clock& clock, std::stop_token token, std::chrono::steady_clock::duration period);

}  // namespace orivane::core
