#pragma once
// The switcher's thread: it consumes what the keyboard hook sends on Alt+Tab and the keys held with it. A quick
// Alt+Tab (Alt released within 90 ms) switches at once; a longer one shows the switcher page and forwards the
// keys to it; under an exclusive full-screen Direct3D program the switcher steps aside and hands the Tab back to
// the system. What the loop does to the world goes through SwitcherActions, so its timing can be tested alone.

#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/channel.hpp"
#include "core/clock.hpp"
#include "core/result.hpp"
#include "input/input_flags.hpp"
#include "input/signals.hpp"
#include "platform/input.hpp"
#include "switcher/switcher_payload.hpp"

namespace orivane::switcher {

inline constexpr std::chrono::milliseconds quick_switch_window{90};
inline constexpr std::chrono::milliseconds commit_poll{40};
inline constexpr std::uint32_t full_screen_direct3d = 3;

class SwitcherActions {
 public:
  virtual ~SwitcherActions() = default;
  virtual bool shutting_down() = 0;
  virtual core::Result<std::uint32_t> notification_state() = 0;
  // The system's own answer whether Alt is down now, for an Alt whose events the hook missed.
  virtual bool alt_down_now() = 0;
  virtual void send_keys(std::span<const platform::KeyStep> steps) = 0;
  virtual void quick_switch(bool reverse, std::int32_t moves) = 0;
  // Shows the switcher (storing its payload in the slot) or, failing that, logs and closes it.
  virtual void show(bool reverse, bool sticky, std::int32_t moves) = 0;
  virtual void emit_key(std::string_view word) = 0;
};

// Runs until the channel closes or the application shuts down.
void switcher_main(core::Receiver<input::SwitcherSignal>& signals, SwitcherActions& actions, input::InputFlags& flags,
                   const SwitcherSlot& slot, const core::Clock& clock);

}  // namespace orivane::switcher
