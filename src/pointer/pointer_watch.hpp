#pragma once
// The pointer watches: the program's windows never take the focus from other applications, so a page learns
// from these polls that the user pressed outside its window ("outside-click") or moved the pointer
// out of it ("pointer-left"). Each watch is a task on the application's timer service that schedules its
// next poll while its generation is current, and ends once the generation moves on or shutdown begins.

#include <cstdint>
#include <string>

#include "state/desktop.hpp"

namespace orivane::pointer {

// Polls soon, then every 40 ms while the label's generation in `pointer_watches` is `generation`.
void start_pointer_watch(const state::Desktop& desktop, std::string label, std::uint64_t generation);

// Polls soon, then every 30 ms while `outside_click_generation` is `generation`; ends after its one event.
void start_outside_click_watch(const state::Desktop& desktop, std::string label, std::uint64_t generation);

}  // namespace orivane::pointer
