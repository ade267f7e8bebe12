/*
 * Decides what a later start is told and passes its request to the main loop. The listener's
 * thread calls answer() first and received() afterwards; both reach the main loop by posting
 * handlers that hold only a weak pointer, so the desk must be owned by a shared_ptr and may be
 * gone when they run. Numbered turns under m_mutex show whether the loop has caught up.
 */
#include "webshell/services/hand_over_desk.hpp"

#include <algorithm>
#include <boost/asio/post.hpp>

#include "core/log.hpp"

namespace orivane::webshell {

HandOverDesk::HandOverDesk(boost::asio::io_context& main_loop, Callback on_second_start,
                           std::chrono::milliseconds take_within)
    : m_main_loop(main_loop), m_on_second_start(std::move(on_second_start)), m_take_within(take_within) {
  // Captures the shared flag rather than the desk: weak_from_this() is still empty in a
  // constructor, and the handler may outlive the desk.
  boost::asio::post(m_main_loop, [ran = m_main_loop_ran] { *ran = true; });
}

void HandOverDesk::end_with(const std::atomic<bool>& quitting) { m_quitting = &quitting; }

bool HandOverDesk::ending() const {
  const auto* quitting = m_quitting.load();
  return quitting != nullptr && quitting->load();
}

void HandOverDesk::log_once(std::atomic<bool>& told, std::string_view line) {
  if (!told.exchange(true)) core::write_log(line);
}

platform::InstanceAnswer HandOverDesk::answer() {
  const auto told_ending = [this] {
    log_once(m_told_ending, "instance: a later start came while this program quits; it starts once this one has ended");
    return platform::InstanceAnswer::ending;
  };
  // Checked before the starting case, so a quit begun during start-up is reported as ending.
  if (ending()) return told_ending();
  if (!*m_main_loop_ran) {
    log_once(m_told_starting,
             "instance: a later start came while this program starts; it is answered once this one runs");
    return platform::InstanceAnswer::starting;
  }
  std::unique_lock lock(m_mutex);
  // Each answer waits for the main loop to take its own turn.
  const std::uint64_t turn = ++m_asked;
  boost::asio::post(m_main_loop, [desk = weak_from_this(), turn] {
    const auto held = desk.lock();
    if (!held) return;
    const std::scoped_lock taken(held->m_mutex);
    // A turn handled late cannot satisfy a newer wait: if turn 1 timed out and is taken while turn
    // 2 waits, m_taken is 1 and turn 2 goes on waiting.
    held->m_taken = std::max(held->m_taken, turn);
    held->m_changed.notify_all();
  });
  // The wait releases the mutex, which the posted handler needs. After close() the wait ends
  // early, and the second test gives none unless the turn was taken.
  if (!m_changed.wait_for(lock, m_take_within, [&] { return m_closed || m_taken >= turn; }) || m_taken < turn) {
    return platform::InstanceAnswer::none;
  }
  lock.unlock();
  // A quit that began while the main loop took it is told as well: this program will not show anything now.
  return ending() ? told_ending() : platform::InstanceAnswer::taken;
}

void HandOverDesk::received(SecondStart start) {
  boost::asio::post(m_main_loop, [desk = weak_from_this(), start = std::move(start)] {
    if (const auto held = desk.lock()) held->m_on_second_start(start);
  });
}

void HandOverDesk::close() {
  const std::scoped_lock lock(m_mutex);
  m_closed = true;
  m_changed.notify_all();
}

}  // namespace orivane::webshell
