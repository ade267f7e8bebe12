#pragma once
// Channels that carry values from producer threads to one consumer thread: icon jobs, watcher events,
// key signals. A channel is unbounded, or bounded so that senders wait while it is full.
//
// Closing: `close()` on either end closes the channel. Sends then fail; the receiver still gets what was
// queued and then sees `closed`. Dropping the last Sender closes it the same way; dropping the Receiver
// closes it and discards what was queued, so no sender waits on a full channel that nobody reads.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "core/clock.hpp"

namespace orivane::core {

enum class SendStatus { sent, full, closed };
// `empty`: nothing arrived (at once for try_recv, within the time for recv_for).
enum class RecvStatus { received, empty, closed };

template <typename T>
struct Received {
  RecvStatus status = RecvStatus::empty;
  std::optional<T> value;  // set exactly when status is `received`

  explicit operator bool() const { return value.has_value(); }
};

namespace channel_detail {

template <typename T>
struct Shared {
  Shared(std::optional<std::size_t> limit, const Clock& time) : capacity(limit), clock(time) {}

  bool full() const { return capacity && items.size() >= *capacity; }

  void close() {
    std::lock_guard guard(mutex);
    closed = true;
    changed.notify_all();
  }

  std::mutex mutex;
  std::condition_variable_any changed;
  std::deque<T> items;
  const std::optional<std::size_t> capacity;
  const Clock& clock;
  std::size_t senders = 1;
  bool closed = false;
};

// Makes the two ends; only the channel factories below may, so the sender count stays right.
struct Ends {
  template <typename T>
  static auto make(std::optional<std::size_t> capacity, const Clock& clock);
};

}  // namespace channel_detail

template <typename T>
class Sender {
 public:
  Sender(const Sender& other) : m_shared(other.m_shared) {
    std::lock_guard guard(m_shared->mutex);
    ++m_shared->senders;
  }
  Sender(Sender&&) noexcept = default;
  Sender& operator=(Sender other) noexcept {
    std::swap(m_shared, other.m_shared);
    return *this;
  }
  ~Sender() {
    if (!m_shared) return;
    std::lock_guard guard(m_shared->mutex);
    if (--m_shared->senders == 0) {
      m_shared->closed = true;
      m_shared->changed.notify_all();
    }
  }

  // Waits while a bounded channel is full. False when the channel is closed; the value is then dropped.
  bool send(T value) {
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(lock, [&] { return m_shared->closed || !m_shared->full(); });
    return push(std::move(value));
  }

  SendStatus try_send(T value) {
    std::lock_guard guard(m_shared->mutex);
    if (!m_shared->closed && m_shared->full()) return SendStatus::full;
    return push(std::move(value)) ? SendStatus::sent : SendStatus::closed;
  }

  void close() { m_shared->close(); }

 private:
  friend struct channel_detail::Ends;
  explicit Sender(std::shared_ptr<channel_detail::Shared<T>> shared) : m_shared(std::move(shared)) {}

  bool push(T&& value) {
    if (m_shared->closed) return false;
    m_shared->items.push_back(std::move(value));
    m_shared->changed.notify_all();
    return true;
  }

  std::shared_ptr<channel_detail::Shared<T>> m_shared;
};

template <typename T>
class Receiver {
 public:
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&&) noexcept = default;
  ~Receiver() {
    if (!m_shared) return;
    std::lock_guard guard(m_shared->mutex);
    m_shared->closed = true;
    m_shared->items.clear();
    m_shared->changed.notify_all();
  }

  // Waits for the next value; none once the channel is closed and drained.
  std::optional<T> recv() {
    std::unique_lock lock(m_shared->mutex);
    m_shared->changed.wait(lock, [&] { return m_shared->closed || !m_shared->items.empty(); });
    return take().value;
  }

  // Waits at most `timeout`, measured on the channel's clock.
  Received<T> recv_for(std::chrono::steady_clock::duration timeout) {
    std::unique_lock lock(m_shared->mutex);
    const SteadyTime deadline = m_shared->clock.steady_now() + timeout;
    while (m_shared->items.empty() && !m_shared->closed && m_shared->clock.steady_now() < deadline) {
      m_shared->clock.wait_until(lock, m_shared->changed, deadline);
    }
    return take();
  }

  Received<T> try_recv() {
    std::lock_guard guard(m_shared->mutex);
    return take();
  }

  void close() { m_shared->close(); }

 private:
  friend struct channel_detail::Ends;
  explicit Receiver(std::shared_ptr<channel_detail::Shared<T>> shared) : m_shared(std::move(shared)) {}

  Received<T> take() {
    if (m_shared->items.empty()) return {m_shared->closed ? RecvStatus::closed : RecvStatus::empty, std::nullopt};
    Received<T> received{RecvStatus::received, std::move(m_shared->items.front())};
    m_shared->items.pop_front();
    m_shared->changed.notify_all();  // room for a waiting sender
    return received;
  }

  std::shared_ptr<channel_detail::Shared<T>> m_shared;
};

template <typename T>
auto channel_detail::Ends::make(std::optional<std::size_t> capacity, const Clock& clock) {
  auto shared = std::make_shared<Shared<T>>(capacity, clock);
  return std::pair<Sender<T>, Receiver<T>>(Sender<T>(shared), Receiver<T>(shared));
}

// `clock` measures the time-outs of recv_for; it must outlive the channel.
template <typename T>
std::pair<Sender<T>, Receiver<T>> unbounded_channel(const Clock& clock = system_clock()) {
  return channel_detail::Ends::make<T>(std::nullopt, clock);
}

// A capacity below 1 is taken as 1.
template <typename T>
std::pair<Sender<T>, Receiver<T>> bounded_channel(std::size_t capacity, const Clock& clock = system_clock()) {
  return channel_detail::Ends::make<T>(std::max<std::size_t>(capacity, 1), clock);
}

}  // namespace orivane::core
