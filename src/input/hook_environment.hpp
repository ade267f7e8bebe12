#pragma once
// What the keyboard hook asks of the world at a key event: the key state, the foreground window and whose it is,
// the program's own desktop windows, and the ways out (the pie and switcher senders, the key injector). The
// program's environment reads the platform; tests give their own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "input/signals.hpp"
#include "platform/input.hpp"
#include "platform/types.hpp"

namespace orivane::input {

// How a send went; `absent` is a sender that was never stored (the consumer is not built).
enum class SendResult { sent, full, closed, absent };

class HookEnvironment {
 public:
  virtual ~HookEnvironment() = default;
  virtual bool key_down(std::uint32_t vk) = 0;
  virtual std::optional<platform::WindowHandle> foreground() = 0;
  virtual std::uint32_t window_process(platform::WindowHandle window) = 0;
  virtual std::string window_class(platform::WindowHandle window) = 0;
  virtual std::uint32_t own_process() = 0;
  // Whether the window is one of the program's own desktop windows; none when the set is being replaced or was
  // never built (the hook never waits for it).
  virtual std::optional<bool> is_own_desktop_window(platform::WindowHandle window) = 0;
  virtual std::uint32_t explorer_process() = 0;
  virtual SendResult send_pie(const PieSignal& signal) = 0;
  virtual SendResult send_switcher(const SwitcherSignal& signal) = 0;
  // Queues the keys for injection with the input marker; false when they cannot be queued.
  virtual bool inject(std::span<const platform::KeyStep> steps) = 0;
};

// A send through a set-once slot that never waits.
template <typename T>
SendResult try_send_through(SignalSlot<T>& slot, const T& signal) {
  auto* sender = slot.get();
  if (sender == nullptr) return SendResult::absent;
  switch (sender->try_send(signal)) {
    case core::SendStatus::sent:
      return SendResult::sent;
    case core::SendStatus::full:
      return SendResult::full;
    case core::SendStatus::closed:
      return SendResult::closed;
  }
  return SendResult::closed;
}

}  // namespace orivane::input
