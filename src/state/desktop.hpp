#pragma once
// The one context of the desktop application that features and workers capture when they are registered or
// started: the shell, the live state, the platform and the broadcast of the state. Start-up makes it once,
// after the state exists and before any window, command or thread can reach it; everything it refers to
// lives until the process ends.

#include <functional>

#include "platform/platform.hpp"
#include "state/app_state.hpp"
#include "webshell/app.hpp"

namespace orivane::state {

struct Desktop {
  webshell::Application& app;
  AppState& state;
  platform::Platform& platform;
  // Builds and sends the state snapshot to every window; called with no lock of `state` held. Tests put a
  // counter here.
  std::function<void()> broadcast_state;
};

// The context with the real broadcast (`broadcast_state` in broadcast.hpp).
Desktop make_desktop(webshell::Application& app, AppState& state, platform::Platform& platform);

}  // namespace orivane::state
