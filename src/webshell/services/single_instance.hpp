#pragma once
// The single-instance guard: the first start of the desktop application holds a per-user lock and
// listens on a local socket beside it; a later start finds the lock taken, hands its working directory
// to the first through the socket, waits for the first's answer and ends. The lock (not the socket file) decides
// who is first, so two starts at the same moment cannot both win, and a socket file left by a crash is simply
// replaced. The first answers once its main loop has taken the hand-over, so a first that is stopped (a debugger,
// a crash report) or hangs does not, and the later start gives up after a bounded wait instead of staying behind
// for ever, unseen. Until its main loop has run once the first answers that it is starting, and the later start
// asks again; from the start of a quit it answers that it is ending, and the later start waits for it to end and
// starts (hand_over_desk.hpp, later_start.hpp).
// On Linux through Boost.Interprocess's file lock and Asio's local sockets; on Windows through the platform's session
// mutex and named pipe (single_instance_windows.cpp).

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/result.hpp"
#include "webshell/services/second_start.hpp"

namespace orivane::webshell {

// How long a later start waits for the first's answer, finding it included.
inline constexpr std::chrono::milliseconds hand_over_answer_within = std::chrono::seconds(5);
// How long a later start waits for a first that is quitting to end.
inline constexpr std::chrono::milliseconds instance_end_within = std::chrono::seconds(20);
// How long a later start waits for a first that is still starting to run: a start at logon on a busy machine took
// 12.8 s; one that has not run after a minute is told as one that does not answer.
inline constexpr std::chrono::milliseconds instance_start_within = std::chrono::seconds(60);

class SingleInstanceGuard {
 public:
  using Callback = std::function<void(const SecondStart&)>;

  // `folder` holds the lock and the socket; the callback runs on the main loop, also for a later start that gave up
  // before it was answered. A later start waits `answer_within` for its answer, `end_within` for a first that is
  // quitting to end and `start_within` for a first whose main loop has not run yet.
  SingleInstanceGuard(boost::asio::io_context& main_loop, std::filesystem::path folder, Callback on_second_start,
                      std::chrono::milliseconds answer_within = hand_over_answer_within,
                      std::chrono::milliseconds end_within = instance_end_within,
                      std::chrono::milliseconds start_within = instance_start_within);
  // The guard closes its listening socket when it ends, so exactly one guard may own it: a copy's end would
  // close the socket the other still listens on, and later starts would find nobody answering.
  SingleInstanceGuard(SingleInstanceGuard&&) noexcept = default;
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(SingleInstanceGuard&&) = delete;
  ~SingleInstanceGuard();

  // A later start that finds no first answering in time, or one still starting after `start_within`:
  // `platform::error_code::timeout`; one whose first is quitting and does not end in time:
  // `platform::error_code::shutdown_in_progress`.
  core::Result<InstanceRole> acquire(const SecondStart& this_start);

  // The first's flag that a quit has begun (it must outlive the guard): from then on later starts are told that
  // this program is ending.
  void end_with(const std::atomic<bool>& quitting);

 private:
  struct State;
  std::shared_ptr<State> m_state;
};

}  // namespace orivane::webshell
