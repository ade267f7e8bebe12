#pragma once
// The desktop's own window layer: the top-level window that hosts Explorer's desktop view, and attaching
// one of our windows to it, so that the window stays with the desktop (under every application) and has no
// taskbar button. The host is looked up afresh each time: Explorer replaces it when it restarts.

#include <optional>

#include "platform/windows.hpp"

namespace orivane::state {

struct DesktopHost {
  platform::WindowHandle host;      // Progman, or the top-level window that took the desktop view over
  platform::WindowHandle def_view;  // its SHELLDLL_DefView child, which holds the icon list
};

// None while Explorer shows no desktop view.
std::optional<DesktopHost> find_desktop_def_view(platform::Windows& windows);

// Clears WS_EX_APPWINDOW and sets WS_EX_TOOLWINDOW: the window has no taskbar button.
core::Result<void> make_tool_window(platform::Windows& windows, platform::WindowHandle window);

// Makes the host the window's owner and the window a tool window (no taskbar button); returns the host, or
// none (changing nothing) when there is no desktop host. Failures of the two changes are ignored.
std::optional<platform::WindowHandle> attach_to_desktop_host(platform::Windows& windows, platform::WindowHandle window);

}  // namespace orivane::state
