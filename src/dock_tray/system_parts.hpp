#pragma once
// The taskbar's system buttons beside the notification icons (input method, keyboard, clock, notification
// centre), found by their window classes under the real taskbar's notification window.

#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace orivane::dock_tray {

struct SystemPartWindow {
  std::string kind;  // "keyboard", "ime", "input", "clock" or "notify"
  platform::WindowHandle window;
  std::string tip;
};

// In the order keyboard, ime, input, clock, notify; only visible windows with a client area of at least 1 by 1.
std::vector<SystemPartWindow> find_tray_system_parts(platform::Platform& platform);

}  // namespace orivane::dock_tray
