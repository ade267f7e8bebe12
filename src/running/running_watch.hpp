#pragma once
// Tells the pages "running-windows" (the listing of list_running_windows) whenever it changes, so that the
// running-apps bars follow the windows without asking.

#include "app/desktop.hpp"
#include "app/window_watch.hpp"

namespace orivane::running {

app::WindowFollow running_windows_follow(const app::Desktop& desktop);

}  // namespace orivane::running
