#include "input/keyboard_hook.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "hotkey/hotkey.hpp"
#include "input/keys.hpp"
#include "input/synthetic.hpp"

namespace orivane::input {
namespace {

using platform::KeyEvent;
using platform::KeyStep;
using platform::Verdict;

// The desktop's own window classes in Explorer, on which a bare Alt acts.
constexpr std::array<std::string_view, 4> desktop_classes = {"SHELLDLL_DefView", "SysListView32", "Progman", "WorkerW"};

std::uint64_t pie_word_bit(std::uint32_t code) {
  if (is_ctrl(code)) return hotkey::word_ctrl;
  if (is_alt(code)) return hotkey::word_alt;
  if (is_shift(code)) return hotkey::word_shift;
  if (is_win(code)) return hotkey::word_win;
  return 0;
}

std::uint8_t switcher_bit(std::uint32_t code) {
  if (is_alt(code)) return modifier_alt;
  if (is_shift(code)) return modifier_shift;
  if (is_ctrl(code)) return modifier_ctrl;
  if (is_win(code)) return modifier_win;
  return 0;
}

std::optional<std::string_view> switcher_word(std::uint32_t code) {
  switch (code) {
    case vk::enter:
      return "commit";
    case vk::escape:
      return "cancel";
    case vk::left:
      return "left";
    case vk::up:
      return "up";
    case vk::right:
      return "right";
    case vk::down:
      return "down";
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyboardHook::KeyboardHook(InputFlags& flags, HookEnvironment& environment, const core::Clock& clock,
                           std::optional<core::Sender<AltEvent>> alt_events, bool qa)
    : m_flags(flags), m_env(environment), m_clock(clock), m_alt_events(std::move(alt_events)), m_qa(qa) {}

Verdict KeyboardHook::on_key(const KeyEvent& event) {
  // A call that arrives while another runs (a nested message pump) passes untouched.
  if (m_borrowed.exchange(true)) return Verdict::pass;
  m_release_after_swallow.reset();
  m_pass_reason = {};
  Verdict verdict = decide(event);
  if (verdict == Verdict::swallow && event.up && m_down_passed[event.vk & 0xFF]) {
    // The system saw the key go down, so it must see it go up: a marked key-up follows (after the dummy key
    // for a bare Alt, so that no menu bar wakes), or the key-up itself passes when nothing can be queued.
    const std::vector<KeyStep> release =
        m_release_after_swallow.value_or(std::vector<KeyStep>{{static_cast<std::uint16_t>(event.vk), true}});
    if (!m_env.inject(release)) {
      m_flags.dropped_injections.fetch_add(1);
      verdict = Verdict::pass;
    }
  }
  if (verdict == Verdict::pass) m_down_passed[event.vk & 0xFF] = !event.up;
  m_borrowed.store(false);
  return verdict;
}

void KeyboardHook::on_mouse(const platform::MouseEvent& event) {
  if (m_borrowed.exchange(true)) return;
  const bool press =
      !event.up && event.action != platform::MouseAction::move && event.action != platform::MouseAction::wheel;
  if (press && m_alt_events) m_pending.reset();
  m_borrowed.store(false);
}

Verdict KeyboardHook::decide(const KeyEvent& event) {
  if (event.extra != input_marker) {
    // Before any stage answers the event: whichever one does, the switcher must see every modifier go up.
    track_modifier(event);
    if (event.vk == vk::escape) {
      if (const auto step = escape_stage(event)) return *step;
    } else if (const auto step = pie_stage(event)) {
      return *step;
    }
    if (const auto step = switcher_stage(event)) return *step;
  }
  return bare_alt_stage(event);
}

Verdict KeyboardHook::swallow(const KeyEvent&) {
  if (m_alt_events) m_pending.reset();
  return Verdict::swallow;
}

KeyboardHook::Step KeyboardHook::pass_on(std::string_view reason) {
  m_pass_reason = reason;
  return std::nullopt;
}

bool KeyboardHook::delivered(SendResult result, std::atomic<std::uint64_t>& dropped) {
  if (result == SendResult::full || result == SendResult::closed) dropped.fetch_add(1);
  return result == SendResult::sent;
}

void KeyboardHook::send_switcher(const SwitcherSignal& signal) {
  (void)delivered(m_env.send_switcher(signal), m_flags.dropped_switcher);
}

KeyboardHook::Step KeyboardHook::escape_stage(const KeyEvent& event) {
  if (!event.up && m_flags.pie_or_runbar_shown.load()) {
    if (delivered(m_env.send_pie(PieCancel{}), m_flags.dropped_pie)) {
      m_flags.pie_escape_swallowed.store(true);
      return swallow(event);
    }
  }
  if (event.up && m_flags.pie_escape_swallowed.exchange(false)) return swallow(event);
  return std::nullopt;
}

bool KeyboardHook::pie_modifiers_exact(std::uint64_t word) {
  const bool win = m_env.key_down(vk::left_win) || m_env.key_down(vk::right_win);
  return m_env.key_down(vk::ctrl) == ((word & hotkey::word_ctrl) != 0) &&
         m_env.key_down(vk::alt) == ((word & hotkey::word_alt) != 0) &&
         m_env.key_down(vk::shift) == ((word & hotkey::word_shift) != 0) && win == ((word & hotkey::word_win) != 0);
}

KeyboardHook::Step KeyboardHook::pie_stage(const KeyEvent& event) {
  const std::uint64_t word = m_flags.pie_hotkey_word.load();
  const bool is_hotkey = (word & hotkey::word_set) != 0 && event.vk == (word & hotkey::word_key_mask);
  if (event.up) {
    const std::uint64_t bit = pie_word_bit(event.vk);
    if (bit != 0 && (word & bit) != 0 && m_flags.pie_hotkey_down.load() && !m_flags.pie_released_early.load()) {
      m_flags.pie_released_early.store(true);
      (void)delivered(m_env.send_pie(PieRelease{}), m_flags.dropped_pie);
      // On through the later stages: the switcher commits on this Alt-up and bare Alt sees Alt go up.
      return std::nullopt;
    }
    if (!is_hotkey || !m_flags.pie_hotkey_down.exchange(false)) return std::nullopt;
    if (!m_flags.pie_released_early.exchange(false)) (void)delivered(m_env.send_pie(PieRelease{}), m_flags.dropped_pie);
    return swallow(event);
  }
  if (!is_hotkey) return std::nullopt;
  if (m_flags.pie_hotkey_down.load()) return swallow(event);  // auto-repeat
  if (!pie_modifiers_exact(word)) return pass_on("the pie's key, but with other modifiers than its own");
  const auto foreground = m_env.foreground();
  if (foreground && m_env.window_process(*foreground) == m_env.own_process()) {
    return pass_on("the pie ignores its key while an Orivane window is in front");
  }
  if (!delivered(m_env.send_pie(PieOpen{foreground}), m_flags.dropped_pie)) {
    return pass_on("the pie's key, but the pie cannot open now");
  }
  m_flags.pie_released_early.store(false);
  m_flags.pie_hotkey_down.store(true);
  return swallow(event);
}

void KeyboardHook::track_modifier(const KeyEvent& event) {
  const std::uint8_t bit = switcher_bit(event.vk);
  if (bit == 0) return;
  if (event.up) {
    m_flags.switcher_modifiers.fetch_and(static_cast<std::uint8_t>(~bit));
  } else {
    m_flags.switcher_modifiers.fetch_or(bit);
  }
}

KeyboardHook::Step KeyboardHook::switcher_stage(const KeyEvent& event) {
  if (m_flags.switcher_refused.load()) {
    if (event.up && is_alt(event.vk)) m_flags.switcher_refused.store(false);
    return std::nullopt;
  }
  if (event.vk == vk::tab) {
    if (!event.up) return tab_down(event);
    return m_flags.switcher_active.load() ? swallow(event) : Step{};
  }
  if (!m_flags.switcher_active.load()) return std::nullopt;
  return active_switcher_key(event);
}

KeyboardHook::Step KeyboardHook::tab_down(const KeyEvent& event) {
  const std::uint8_t tracked = m_flags.switcher_modifiers.load();
  const bool alt = event.alt_down || (tracked & modifier_alt) != 0 || m_env.key_down(vk::alt);
  const bool win = (tracked & modifier_win) != 0 || m_env.key_down(vk::left_win) || m_env.key_down(vk::right_win);
  const bool active = m_flags.switcher_active.load();
  if (!active && !(alt && !win)) return std::nullopt;
  const bool reverse = (tracked & modifier_shift) != 0 || m_env.key_down(vk::shift);
  const bool sticky = (tracked & modifier_ctrl) != 0 || m_env.key_down(vk::ctrl);
  if (active) {
    send_switcher(SwitcherKey{reverse ? "prev" : "next"});
    return swallow(event);
  }
  if (!m_flags.switcher_enabled.load()) return pass_on("the switcher is off: Alt+Tab is left to the system");
  if (!delivered(m_env.send_switcher(SwitcherOpen{reverse, sticky}), m_flags.dropped_switcher)) {
    return pass_on("Alt+Tab, but the switcher cannot open now");
  }
  m_flags.switcher_active.store(true);
  m_flags.switcher_sticky.store(sticky);
  return swallow(event);
}

KeyboardHook::Step KeyboardHook::active_switcher_key(const KeyEvent& event) {
  if (const auto word = switcher_word(event.vk)) {
    if (!event.up) {
      if (*word == "commit" || *word == "cancel") m_flags.switcher_active.store(false);
      send_switcher(SwitcherKey{*word});
    }
    return swallow(event);
  }
  if (event.up && is_alt(event.vk) && !m_flags.switcher_sticky.load()) {
    m_flags.switcher_active.store(false);
    send_switcher(SwitcherKey{"commit"});
  }
  return std::nullopt;
}

bool KeyboardHook::other_key_held() {
  for (std::uint32_t code = 1; code <= 255; ++code) {
    if (!is_alt(code) && m_env.key_down(code)) return true;
  }
  return false;
}

bool KeyboardHook::alt_target_eligible(std::optional<platform::WindowHandle> window) {
  if (!window) return false;
  const std::uint32_t owner = m_env.window_process(*window);
  if (owner == m_env.own_process()) return m_env.is_own_desktop_window(*window).value_or(false);
  if (owner == 0 || owner != m_env.explorer_process()) return false;
  const std::string class_name = m_env.window_class(*window);
  return std::find(desktop_classes.begin(), desktop_classes.end(), class_name) != desktop_classes.end();
}

Verdict KeyboardHook::bare_alt_stage(const KeyEvent& event) {
  if (!m_alt_events) return Verdict::pass;
  if (!is_alt(event.vk)) {
    m_pending.reset();
    return Verdict::pass;
  }
  const bool other = other_key_held();
  const auto window = m_env.foreground();
  const bool eligible = alt_target_eligible(window);
  bool trigger = false;
  if (!event.up) {
    if (m_alt_held) {
      m_pending.reset();  // auto-repeat: held too long to be a bare press
    } else {
      m_alt_held = true;
      m_pending =
          eligible && !other ? std::optional<PendingPress>(PendingPress{m_clock.steady_now(), window}) : std::nullopt;
    }
  } else {
    m_alt_held = false;
    const auto pending = std::exchange(m_pending, std::nullopt);
    trigger = pending && pending->window == window && m_clock.steady_now() - pending->at < bare_alt_limit && !other;
  }
  if (trigger || m_qa) {
    const auto sent = m_alt_events->try_send(AltEvent{window, trigger, !event.up, eligible, other});
    if (sent != core::SendStatus::sent) m_flags.dropped_alt.fetch_add(1);
  }
  if (!trigger) return Verdict::pass;
  m_release_after_swallow = dummy_key_sequence();
  m_release_after_swallow->push_back({static_cast<std::uint16_t>(event.vk), true});
  return swallow(event);
}

}  // namespace orivane::input
