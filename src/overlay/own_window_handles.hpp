#pragma once
// The two records the keyboard hook reads to tell whether the foreground window belongs to the desktop: the
// native handles of the program's own desktop windows (the overlays, the collection and the ball; never the
// settings or the other pop-ups) and the process id of the Explorer that hosts the desktop. Every path that
// creates one of those windows refreshes them right after.

#include <string_view>

#include "state/desktop.hpp"

namespace orivane::overlay {

// "overlay-…", "collection" and "ball".
bool is_own_desktop_window(std::string_view label);

// Rebuilds the handle set from the native windows of those labels, and records Explorer's process id
// when the desktop host is found (otherwise the previous id stays).
void refresh_own_window_handles(const state::Desktop& desktop);

}  // namespace orivane::overlay
