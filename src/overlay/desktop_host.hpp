#pragma once
// The desktop host lives in the application layer (the desktop icons need it too); the overlay code names it
// as its own.

#include "state/desktop_host.hpp"

namespace orivane::overlay {

using state::attach_to_desktop_host;
using state::DesktopHost;
using state::find_desktop_def_view;
using state::make_tool_window;

}  // namespace orivane::overlay
