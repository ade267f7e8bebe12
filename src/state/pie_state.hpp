#pragma once
// What the pie menu and the run bar share across threads: whether each is shown, the counters that order
// their payloads and stop a stale pointer tracker, and the payload each one shows now, which a page that
// starts late asks for. The flags and counters are atomic; each slot has its own lock, held only to copy or
// replace the payload.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace orivane::state {

// What a pie or run-bar page draws: the run bar leaves material and side empty and has no backdrop.
struct PiePayload {
  std::uint64_t seq = 0;
  std::string monitor;
  std::string material;
  std::optional<std::string> backdrop;  // the full path of the captured backdrop PNG
  std::string side;                     // "", "left" or "right"
  bool operator==(const PiePayload&) const = default;
};

class PayloadSlot {
 public:
  std::optional<PiePayload> copy() const {
    std::lock_guard guard(m_lock);
    return m_payload;
  }
  void store(std::optional<PiePayload> payload) {
    std::lock_guard guard(m_lock);
    m_payload = std::move(payload);
  }

 private:
  mutable std::mutex m_lock;
  std::optional<PiePayload> m_payload;
};

// Told the pie's hot-key word after every change of the settings, so the pop-up windows are built ahead of
// use or closed; empty until the pie's threads run and again once they stop.
class HotkeyListener {
 public:
  void set(std::function<void(std::uint64_t)> listener) {
    std::lock_guard guard(m_lock);
    m_listener = std::move(listener);
  }
  void notify(std::uint64_t word) {
    std::lock_guard guard(m_lock);
    if (m_listener) m_listener(word);
  }

 private:
  std::mutex m_lock;
  std::function<void(std::uint64_t)> m_listener;
};

struct PieState {
  std::atomic<bool> pie_shown{false};
  std::atomic<bool> runbar_shown{false};
  // Bumped by every close of the pie and before each pointer tracker starts; a tracker runs only while it
  // still holds the value it started with.
  std::atomic<std::uint64_t> pie_generation{0};
  // Shared by the pie and the run bar, so a page can tell the newest payload of either; the first is 1.
  std::atomic<std::uint64_t> popup_sequence{0};
  PayloadSlot pie_payload_slot;
  PayloadSlot runbar_payload_slot;
  HotkeyListener hotkey_applied;
};

}  // namespace orivane::state
