#pragma once
// The decisions of the low-level keyboard and mouse hooks, fed one event at a time: whether a key is swallowed or
// passed on, and which signals go to the pie, the switcher and the bare-Alt dispatcher. Keys run through four
// stages in order (Esc, the pie's hot key, the switcher, bare Alt); a stage that lets a key pass hands it to the
// next one, and only a swallow ends the run early. Keys the program injected itself skip the first three. No
// thread of its own: the hook thread calls it, tests call it directly.

#include <atomic>
#include <bitset>
#include <optional>
#include <string_view>

#include "core/channel.hpp"
#include "core/clock.hpp"
#include "input/hook_environment.hpp"
#include "input/input_flags.hpp"
#include "input/signals.hpp"
#include "platform/input.hpp"

namespace orivane::input {

// A bare Alt is released within this time of its press.
inline constexpr auto bare_alt_limit = std::chrono::milliseconds(700);

class KeyboardHook {
 public:
  // Without an AltEvent sender the bare-Alt stage does nothing; `qa` sends every Alt key event, not only triggers.
  KeyboardHook(InputFlags& flags, HookEnvironment& environment, const core::Clock& clock,
               std::optional<core::Sender<AltEvent>> alt_events, bool qa);

  platform::Verdict on_key(const platform::KeyEvent& event);
  void on_mouse(const platform::MouseEvent& event);

  // Whether the bare-Alt stage has seen Alt go down and not yet up: a further Alt key-down is an auto-repeat.
  bool alt_held() const { return m_alt_held; }
  // Why the last key passed where a person may have expected it to act (the pie's key over the program's own
  // window, Alt+Tab with the switcher off), in a few words; empty for any other verdict.
  std::string_view pass_reason() const { return m_pass_reason; }

 private:
  using Step = std::optional<platform::Verdict>;  // none: on to the next stage

  platform::Verdict decide(const platform::KeyEvent& event);
  // Keeps the switcher's modifier bits in step with every real modifier event.
  void track_modifier(const platform::KeyEvent& event);
  Step escape_stage(const platform::KeyEvent& event);
  Step pie_stage(const platform::KeyEvent& event);
  Step switcher_stage(const platform::KeyEvent& event);
  Step tab_down(const platform::KeyEvent& event);
  Step active_switcher_key(const platform::KeyEvent& event);
  platform::Verdict bare_alt_stage(const platform::KeyEvent& event);
  bool pie_modifiers_exact(std::uint64_t word);
  bool alt_target_eligible(std::optional<platform::WindowHandle> window);
  bool other_key_held();
  platform::Verdict swallow(const platform::KeyEvent& event);
  // Lets the key on to the next stage, noting why it did not act on it.
  Step pass_on(std::string_view reason);
  void send_switcher(const SwitcherSignal& signal);
  // Counts a signal lost to a full or closed channel; true when it went out.
  static bool delivered(SendResult result, std::atomic<std::uint64_t>& dropped);

  struct PendingPress {
    core::SteadyTime at;
    std::optional<platform::WindowHandle> window;
  };

  InputFlags& m_flags;
  HookEnvironment& m_env;
  const core::Clock& m_clock;
  // The hook thread's own state, taken by each call through the borrow flag.
  std::atomic<bool> m_borrowed{false};
  std::optional<core::Sender<AltEvent>> m_alt_events;
  bool m_qa;
  std::optional<PendingPress> m_pending;
  bool m_alt_held = false;
  std::optional<std::vector<platform::KeyStep>> m_release_after_swallow;
  std::bitset<256> m_down_passed;  // keys whose key-down reached the system and whose key-up has not
  std::string_view m_pass_reason;
};

}  // namespace orivane::input
