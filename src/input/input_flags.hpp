#pragma once
// The flags the keyboard hook shares with the pie, the run bar and the switcher on other threads. Every access
// is one atomic load, store or exchange, so the hook never waits on a lock. The counters tell how many signals
// the hook dropped because their channel was full or closed.

#include <atomic>
#include <cstdint>

namespace orivane::input {

struct InputFlags {
  std::atomic<std::uint64_t> pie_hotkey_word{0};  // hotkey::hotkey_word of the pie's hot key; 0 = none
  std::atomic<bool> switcher_enabled{false};
  std::atomic<bool> pie_or_runbar_shown{false};
  std::atomic<bool> pie_hotkey_down{false};
  std::atomic<bool> pie_released_early{false};
  std::atomic<bool> pie_escape_swallowed{false};
  std::atomic<std::uint8_t> switcher_modifiers{0};  // seen in real key events: Alt 1, Shift 2, Ctrl 4, Win 8
  std::atomic<bool> switcher_active{false};
  std::atomic<bool> switcher_sticky{false};
  std::atomic<bool> switcher_refused{false};

  std::atomic<std::uint64_t> dropped_pie{0};
  std::atomic<std::uint64_t> dropped_switcher{0};
  std::atomic<std::uint64_t> dropped_alt{0};
  std::atomic<std::uint64_t> dropped_injections{0};
};

inline constexpr std::uint8_t modifier_alt = 1;
inline constexpr std::uint8_t modifier_shift = 2;
inline constexpr std::uint8_t modifier_ctrl = 4;
inline constexpr std::uint8_t modifier_win = 8;

// The one set of the process; tests make their own.
InputFlags& shared_input_flags();

}  // namespace orivane::input
