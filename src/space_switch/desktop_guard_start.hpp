#pragma once
// Starting the desktop guard: one child at a time, started when a change of the Desktop folder or wallpaper is
// first recorded, that puts them back if this process ends without doing so itself.

#include "state/desktop.hpp"

namespace orivane::space_switch {

// Starts "--desktop-guard <own id> <data dir>" unless a guard started earlier still runs, and waits until
// the new guard says it watches this process, so that a change made after the call is watched. A guard that
// cannot start or does not say so in time is logged and dropped (the journal on disk stays the safety net for
// the next start).
void start_desktop_guard(const state::Desktop& desktop);

}  // namespace orivane::space_switch
