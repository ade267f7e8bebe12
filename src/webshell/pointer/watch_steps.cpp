/*
 * Turns successive polls into events by comparing each probe with the state the previous one left.
 * The same state must therefore be passed to each step of one watch, in poll order.
 */
#include "webshell/pointer/watch_steps.hpp"

namespace orivane::webshell {

std::vector<PointerWatchEvent> pointer_watch_step(PointerWatchState& state, const std::optional<PointerProbe>& probe) {
  std::vector<PointerWatchEvent> events;
  if (!probe) return events;
  if (probe->pressed && !state.was_pressed) {
    if (probe->inside) {
      state.was_inside = true;
    } else {
      // With the pointer last seen inside, a press outside yields outside_click and then
      // pointer_left, in that order.
      events.push_back(PointerWatchEvent::outside_click);
      if (state.was_inside) events.push_back(PointerWatchEvent::pointer_left);
      state.was_inside = false;
    }
    state.was_pressed = true;
    return events;
  }
  // A button still held keeps this true, so one long press counts once; a release arms the next.
  state.was_pressed = probe->pressed;
  if (state.was_inside && !probe->inside) {
    events.push_back(PointerWatchEvent::pointer_left);
    state.was_inside = false;
  } else {
    state.was_inside = probe->inside;
  }
  return events;
}

bool outside_click_step(const std::optional<PointerProbe>& probe) {
  return probe && probe->pressed && !probe->inside_rectangle;
}

}  // namespace orivane::webshell
