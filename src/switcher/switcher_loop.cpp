/*
 * Turns the keyboard hook's signals into a quick switch, a shown switcher or a Tab handed back.
 * switcher_main looks at the slot before each wait: only a shown switcher that is not sticky needs
 * a time limit, to notice a released Alt. An opening signal goes to open_cycle, which reads on
 * from the same channel while the quick switch is still possible. All of it runs on one thread, so
 * signals are handled in the order they are received.
 */
#include "switcher/switcher_loop.hpp"

#include <array>
#include <variant>

#include "input/synthetic.hpp"

namespace orivane::switcher {
namespace {

using input::SwitcherKey;
using input::SwitcherOpen;
using input::SwitcherSignal;

constexpr std::uint16_t tab_key = 0x09;

bool alt_held(input::InputFlags& flags, SwitcherActions& actions) {
  return (flags.switcher_modifiers.load() & input::modifier_alt) != 0 || actions.alt_down_now();
}

std::int32_t step_of(std::string_view word) {
  if (word == "next" || word == "down" || word == "right") return 1;
  if (word == "prev" || word == "left" || word == "up") return -1;
  return 0;
}

enum class Pending { shown, done, closed };

// The first 90 ms of a cycle that releasing Alt commits: keys only count steps; a commit is the quick switch.
Pending wait_for_quick_switch(core::Receiver<SwitcherSignal>& signals, SwitcherActions& actions, bool reverse,
                              std::int32_t& moves, const core::Clock& clock) {
  // Fixed once for the whole wait, so keys do not prolong it: a key after 60 ms leaves 30 ms for
  // the next.
  const auto deadline = clock.steady_now() + quick_switch_window;
  for (auto now = clock.steady_now(); now < deadline; now = clock.steady_now()) {
    auto received = signals.recv_for(deadline - now);
    if (received.status == core::RecvStatus::closed) return Pending::closed;
    if (received.status == core::RecvStatus::empty) break;
    const auto* key = std::get_if<SwitcherKey>(&*received.value);
    if (key == nullptr) continue;  // another open while pending is ignored
    if (key->word == "cancel") return Pending::done;
    if (key->word == "commit") {
      actions.quick_switch(reverse, moves);
      return Pending::done;
    }
    // Saturating, so that no run of keys can wrap the count.
    const std::int32_t step = step_of(key->word);
    if ((step > 0 && moves < INT32_MAX) || (step < 0 && moves > INT32_MIN)) moves += step;
  }
  return Pending::shown;
}

// Returns false when the thread should end.
bool open_cycle(const SwitcherOpen& open, core::Receiver<SwitcherSignal>& signals, SwitcherActions& actions,
                input::InputFlags& flags, const core::Clock& clock) {
  const auto state = actions.notification_state();
  // A failed query counts as no full-screen program, and the cycle goes on.
  if (state && *state == full_screen_direct3d) {
    flags.switcher_active.store(false);
    flags.switcher_refused.store(!open.sticky && alt_held(flags, actions));
    static constexpr std::array<platform::KeyStep, 2> tab_hand_back{{{tab_key, false}, {tab_key, true}}};
    actions.send_keys(tab_hand_back);
    return true;
  }
  std::int32_t moves = 0;
  // Releasing Alt does not commit a sticky switcher, so there is nothing to wait for and it is
  // shown at once with 0 moves.
  if (!open.sticky) {
    const auto dummy = input::dummy_key_sequence();
    actions.send_keys(dummy);
    switch (wait_for_quick_switch(signals, actions, open.reverse, moves, clock)) {
      case Pending::closed:
        return false;
      case Pending::done:
        return true;
      case Pending::shown:
        break;
    }
  }
  // Steps counted while waiting go along: two "next" keys arrive as 2 moves.
  actions.show(open.reverse, open.sticky, moves);
  return true;
}

}  // namespace

void switcher_main(core::Receiver<SwitcherSignal>& signals, SwitcherActions& actions, input::InputFlags& flags,
                   const SwitcherSlot& slot, const core::Clock& clock) {
  for (;;) {
    // Read afresh each round, because the page's hide command can empty the slot from outside this
    // loop.
    const auto shown = slot.copy();
    std::optional<SwitcherSignal> signal;
    if (shown && !shown->sticky) {
      auto received = signals.recv_for(commit_poll);
      if (received.status == core::RecvStatus::closed) return;
      if (received.status == core::RecvStatus::empty) {
        // An Alt release the hook never saw: commit once, unless the hook already did.
        if ((flags.switcher_modifiers.load() & input::modifier_alt) == 0 && !actions.alt_down_now() &&
            flags.switcher_active.exchange(false)) {
          actions.emit_key("commit");
        }
        continue;
      }
      signal = std::move(received.value);
    } else {
      signal = signals.recv();
      if (!signal) return;
    }
    if (actions.shutting_down()) return;
    if (const auto* key = std::get_if<SwitcherKey>(&*signal)) {
      // Keys that arrive with no switcher shown, such as after a cancel, are dropped.
      if (slot.copy()) actions.emit_key(key->word);
      continue;
    }
    if (!open_cycle(std::get<SwitcherOpen>(*signal), signals, actions, flags, clock)) return;
  }
}

}  // namespace orivane::switcher
