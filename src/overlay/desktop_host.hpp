#pragma once
// The desktop host lives in the application layer (the desktop icons need it too); the overlay code names it
// as its own.

#include "app/desktop_host.hpp"

namespace orivane::overlay {

using app::attach_to_desktop_host;
using app::DesktopHost;
using app::find_desktop_def_view;
using app::make_tool_window;

}  // namespace orivane::overlay
