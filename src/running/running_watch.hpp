#pragma once
// Tells the pages "running-windows" (the listing of list_running_windows) whenever it changes, so that the
// running-apps bars follow the windows without asking.

#include "state/desktop.hpp"
#include "state/window_watch.hpp"

namespace orivane::running {

state::WindowFollow running_windows_follow(const state::Desktop& desktop);

}  // namespace orivane::running
