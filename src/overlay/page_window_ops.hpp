#pragma once
// The window operations a page asks about its own window that need the physical geometry: its outer
// rectangle, the monitor under its centre, and a drag that moves it with the pointer while the left button
// is held, telling the page "moved" after each step.

#include "app/desktop.hpp"

namespace orivane::overlay {

// Answers "window:outer-rect", "window:current-monitor" and "window:start-drag" for the calling window.
void install_page_window_operations(const app::Desktop& desktop);

}  // namespace orivane::overlay
