#pragma once
// What a request of the system to close one of the program's windows (Alt+F4 on it) does: the pop-ups close as
// their Esc closes them (hidden and kept for the next use), the collection as its own close does, the desktop's
// overlays and the ball stay (they are part of the desktop), and any other window (settings) closes as its close
// button closes it.

#include <string_view>

#include "state/desktop.hpp"

namespace orivane::program {

void close_on_request(const state::Desktop& desktop, std::string_view label);

}  // namespace orivane::program
