#pragma once
// The desktop refresh: the one path by which a change of the desktop folders reaches the program (folder
// watcher, organise commands, rename, space switches, start-up). It rescans, keeps the icons of unchanged
// items, queues icon jobs for the rest, puts new items into fences, marks the configuration dirty when the
// fences changed and broadcasts the state.

#include <functional>

#include "lib/app_state.hpp"
#include "platform/platform.hpp"

namespace orivane::scanner {

// What the desktop code needs of the application.
struct DesktopContext {
  lib::AppState& state;
  platform::Platform& platform;
  // Builds and sends the state snapshot to every window; called with no lock held.
  std::function<void()> broadcast_state;
};

// Takes the main lock itself (never call it with a lock of AppState held). The caller's thread must have
// joined a COM apartment: the scan reads shortcuts.
void refresh_desktop(const DesktopContext& desktop);

}  // namespace orivane::scanner
