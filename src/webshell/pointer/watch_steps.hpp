#pragma once
// The decisions of the pointer watch and the outside-click watch, as pure steps over one poll's probe of
// the window, so they can be table-tested. The polling threads feed them with the platform's cursor,
// button state and window rectangle and region (the probe), which arrive with the platform.

#include <optional>
#include <vector>

namespace orivane::webshell {

// One poll. `inside`: the pointer lies in the window's rectangle and, when it has one, its region;
// `inside_rectangle` ignores the region; `pressed`: the left, right or middle button is down.
struct PointerProbe {
  bool inside = false;
  bool inside_rectangle = false;
  bool pressed = false;
};

enum class PointerWatchEvent { outside_click, pointer_left };

struct PointerWatchState {
  // Whether a button (of the five, counting the extra buttons) was down when the watch started, so a
  // held button is not taken for a press until it is released.
  explicit PointerWatchState(bool any_button_down_at_start) : was_pressed(any_button_down_at_start) {}
  bool was_pressed;
  bool was_inside = true;
};

// A poll without an answer (the window or the cursor could not be read) changes nothing.
std::vector<PointerWatchEvent> pointer_watch_step(PointerWatchState& state, const std::optional<PointerProbe>& probe);

// True when the outside-click watch reports its one event at this poll and ends.
bool outside_click_step(const std::optional<PointerProbe>& probe);

}  // namespace orivane::webshell
