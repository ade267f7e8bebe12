#pragma once
// What every part of the desktop application reaches: the shell, the live state and the platform. Start-up
// makes the state and the platform the shell's managed state before any window or thread exists, so a
// lookup afterwards always succeeds.

#include "lib/app_state.hpp"
#include "platform/platform.hpp"
#include "webshell/app.hpp"

namespace orivane::lib {

struct Desktop {
  webshell::Application& app;
  AppState& state;
  platform::Platform& platform;
};

// A fatal error before start-up has made the state managed.
Desktop desktop_of(webshell::Application& app);

}  // namespace orivane::lib
