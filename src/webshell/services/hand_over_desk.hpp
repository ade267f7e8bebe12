#pragma once
// The first instance's side of a hand-over, the same on every platform. From the start of a quit every later start
// is told "ending", so it waits for this program to end instead of ending itself with nothing shown. Until the main
// loop has run once (start-up may take many seconds at logon) it is told "starting", so it asks again instead of
// taking a start that is still under way for one that hangs. Otherwise a later start is answered only once the main
// loop has taken it (within a bound), so a first whose main loop ran and hangs does not answer and the later start
// says so; and what the later start asked for reaches the main loop only once it has acknowledged the answer, so a
// start that gave up meanwhile brings nothing to the front.

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/session_instance.hpp"
#include "webshell/services/second_start.hpp"

namespace orivane::webshell {

class HandOverDesk : public std::enable_shared_from_this<HandOverDesk> {
 public:
  using Callback = std::function<void(const SecondStart&)>;

  HandOverDesk(boost::asio::io_context& main_loop, Callback on_second_start, std::chrono::milliseconds take_within);

  // The flag that tells that a quit has begun; read at each answer from then on.
  void end_with(const std::atomic<bool>& quitting);

  // On the listener's thread, once a later start's message is read: waits at most `take_within` for the main loop.
  platform::InstanceAnswer answer();

  // On the listener's thread: the later start's hand-over, acknowledged or not, goes to the main loop.
  void received(SecondStart start);

  // The guard ends: a wait for the main loop ends at once.
  void close();

 private:
  bool ending() const;
  // Logs `line` the first time `told` is set: a later start asks again and again while it waits.
  static void log_once(std::atomic<bool>& told, std::string_view line);

  boost::asio::io_context& m_main_loop;
  Callback m_on_second_start;
  std::chrono::milliseconds m_take_within;
  std::atomic<const std::atomic<bool>*> m_quitting{nullptr};
  // Set by the main loop's first turn, which the desk asks for as it is made.
  std::shared_ptr<std::atomic<bool>> m_main_loop_ran = std::make_shared<std::atomic<bool>>(false);
  std::atomic<bool> m_told_starting{false};
  std::atomic<bool> m_told_ending{false};
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::uint64_t m_asked = 0;  // the turns asked of the main loop, and the last it took, under m_mutex
  std::uint64_t m_taken = 0;
  bool m_closed = false;
};

}  // namespace orivane::webshell
