#pragma once
// Long-lived threads with a name and a stop path. A `NamedThread` asks its body to stop and joins it when
// it is destroyed, so no thread outlives its owner; the name is what fatal-error reports show, and the
// operating system is told it too, so a profiler or `top -H` shows it.

#include <concepts>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "core/clock.hpp"
#include "core/os_thread_name.hpp"
#include "core/stop.hpp"

namespace orivane::core {

// The name of the calling thread: set by NamedThread for its threads, by `set_current_thread_name` for
// others (the process entry names the main thread, which keeps the program's name for the operating
// system); empty for a thread nobody named. A name is kept to its first 63 bytes.
std::string_view current_thread_name();
void set_current_thread_name(std::string_view name);
// Names the calling thread for fatal-error reports and for the operating system.
void name_current_thread(std::string_view name);

class NamedThread {
 public:
  NamedThread() = default;
  // Starts `body` at once on a new thread. A body that takes a StopToken should return soon after it is
  // asked to stop; one that takes nothing must end by other means (its input closing) before the join.
  template <typename Body>
  requires std::invocable<Body&, StopToken> || std::invocable<Body&> NamedThread(std::string name, Body body)
      : m_name(std::move(name)),
        m_stop(),
        m_thread([name = m_name, token = m_stop.get_token(), body = std::move(body)]() mutable {
          name_current_thread(name);
          if constexpr (std::invocable<Body&, StopToken>) {
            body(std::move(token));
          } else {
            body();
          }
        }) {}

  NamedThread(NamedThread&&) = default;
  // Stops and joins the thread this one held before taking `other`'s.
  NamedThread& operator=(NamedThread&& other) noexcept;
  ~NamedThread();

  const std::string& name() const { return m_name; }
  bool joinable() const { return m_thread.joinable(); }
  std::thread::id get_id() const { return m_thread.get_id(); }
  void request_stop() { m_stop.request_stop(); }
  StopToken stop_token() const { return m_stop.get_token(); }
  // Waits for the body to return; does nothing when no thread runs.
  void join();

 private:
  void stop_and_join();

  std::string m_name;
  StopSource m_stop;
  std::thread m_thread;
};

// Starts `body` on a named thread that nobody joins. Only for a reader blocked on input the process may end
// without closing (its standard input, a child's output): a join there could wait forever.
template <std::invocable Body>
void start_detached_reader(std::string name, Body body) {
  std::thread([name = std::move(name), body = std::move(body)]() mutable {
    name_current_thread(name);
    body();
  }).detach();
}

enum class WaitEnd { elapsed, stop_requested };

// Waits `period` on `clock` unless a stop is requested first: the sleep of a polling thread.
WaitEnd wait_unless_stopped(const Clock& clock, const StopToken& token, std::chrono::steady_clock::duration period);

}  // namespace orivane::core
