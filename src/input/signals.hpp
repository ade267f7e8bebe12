#pragma once
// The small messages the keyboard hook hands to the threads that act on keys: the pie controller, the switcher
// controller and the bare-Alt dispatcher, and the set-once slots through which the hook reaches the first two.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <variant>

#include "core/channel.hpp"
#include "platform/types.hpp"

namespace orivane::input {

inline constexpr std::size_t pie_channel_capacity = 16;
inline constexpr std::size_t switcher_channel_capacity = 32;
inline constexpr std::size_t alt_channel_capacity = 16;

struct PieOpen {
  std::optional<platform::WindowHandle> foreground;
  bool operator==(const PieOpen&) const = default;
};
struct PieRelease {
  bool operator==(const PieRelease&) const = default;
};
struct PieCancel {
  bool operator==(const PieCancel&) const = default;
};
using PieSignal = std::variant<PieOpen, PieRelease, PieCancel>;

struct SwitcherOpen {
  bool reverse = false;
  bool sticky = false;
  bool operator==(const SwitcherOpen&) const = default;
};
// "next", "prev", "left", "right", "up", "down", "commit" or "cancel".
struct SwitcherKey {
  std::string_view word;
  bool operator==(const SwitcherKey&) const = default;
};
using SwitcherSignal = std::variant<SwitcherOpen, SwitcherKey>;

struct AltEvent {
  std::optional<platform::WindowHandle> hwnd;  // the foreground window at the key event
  bool trigger = false;                        // the release of a bare Alt press
  bool down = false;
  bool eligible = false;  // bare Alt acts on that window
  bool other = false;     // another key or a mouse button was held
  bool operator==(const AltEvent&) const = default;
};

// A process-wide sender that is stored once (a later one is dropped) and absent until then.
template <typename T>
class SignalSlot {
 public:
  // False when a sender was already stored; the new one is dropped.
  bool set(core::Sender<T> sender) {
    std::lock_guard guard(m_lock);
    if (m_stored.load()) return false;
    m_sender.emplace(std::move(sender));
    m_stored.store(true);
    return true;
  }
  // None while no sender was stored.
  core::Sender<T>* get() { return m_stored.load() ? &*m_sender : nullptr; }

 private:
  std::mutex m_lock;
  std::optional<core::Sender<T>> m_sender;
  std::atomic<bool> m_stored{false};
};

SignalSlot<PieSignal>& pie_signal_sender();
SignalSlot<SwitcherSignal>& switcher_signal_sender();

}  // namespace orivane::input
