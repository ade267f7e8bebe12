#pragma once
// Cooperative stop requests: a source asks, tokens see it, callbacks run once when it is asked.
// This is core::StopSource/core::StopToken/core::StopCallback with one difference that matters: a callback
// destroyed while another thread runs it waits on a mutex and condition variable. The mingw libstdc++ waits
// there on an atomic-wait semaphore that can miss its wake-up (no platform wait: the waiter tests the value
// outside its mutex and the notice takes none), so a thread that ended just as it was stopped could hang its
// joiner forever.

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace orivane::core {

namespace stop_detail {

class StopState;

// A registered callback, linked into its state's list until it runs or is removed.
class CallbackNode {
 public:
  CallbackNode(const CallbackNode&) = delete;
  CallbackNode& operator=(const CallbackNode&) = delete;

 protected:
  explicit CallbackNode(void (*run)(CallbackNode&)) : m_run(run) {}
  ~CallbackNode() = default;

 private:
  friend class StopState;
  void (*m_run)(CallbackNode&);
  CallbackNode* m_prev = nullptr;
  CallbackNode* m_next = nullptr;
  bool m_linked = false;
};

class StopState {
 public:
  bool stop_requested() const;
  // True for the request that stopped the state; false when it was stopped already.
  bool request_stop();
  // Links `node`, or runs it at once on this thread when the stop was requested already.
  void add(CallbackNode& node);
  // Unlinks `node`; when another thread is running it, waits until it returns.
  void remove(CallbackNode& node);

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_ran;
  std::atomic<bool> m_stopped = false;
  CallbackNode* m_head = nullptr;
  const CallbackNode* m_running = nullptr;
  std::thread::id m_requester;
};

}  // namespace stop_detail

// Sees whether a stop was asked. A default token never stops.
class StopToken {
 public:
  StopToken() = default;

  bool stop_requested() const { return m_state && m_state->stop_requested(); }
  bool stop_possible() const { return m_state != nullptr; }

 private:
  friend class StopSource;
  template <std::invocable Callback>
  friend class StopCallback;
  explicit StopToken(std::shared_ptr<stop_detail::StopState> state) : m_state(std::move(state)) {}
  std::shared_ptr<stop_detail::StopState> m_state;
};

// Asks for the stop; its copies share one state.
class StopSource {
 public:
  StopSource() : m_state(std::make_shared<stop_detail::StopState>()) {}

  StopToken get_token() const { return StopToken(m_state); }
  bool stop_requested() const { return m_state && m_state->stop_requested(); }
  // Runs every registered callback on this thread before it returns; true when this call stopped it. A
  // moved-from source has no state and stops nothing.
  bool request_stop() { return m_state && m_state->request_stop(); }

 private:
  std::shared_ptr<stop_detail::StopState> m_state;
};

// Runs `callback` once when the token's stop is asked (at once, here, when it was asked already), unless it is
// destroyed first. Its destructor returns only when the callback is not running on another thread.
template <std::invocable Callback>
class StopCallback final : stop_detail::CallbackNode {
 public:
  template <typename Fn>
  requires std::constructible_from<Callback, Fn> StopCallback(const StopToken& token, Fn&& callback)
      : CallbackNode(&StopCallback::run), m_state(token.m_state), m_callback(std::forward<Fn>(callback)) {
    if (m_state) m_state->add(*this);
  }
  ~StopCallback() {
    if (m_state) m_state->remove(*this);
  }

 private:
  static void run(CallbackNode& node) { static_cast<StopCallback&>(node).m_callback(); }

  std::shared_ptr<stop_detail::StopState> m_state;
  Callback m_callback;
};

template <typename Callback>
StopCallback(StopToken, Callback) -> StopCallback<Callback>;

}  // namespace orivane::core
