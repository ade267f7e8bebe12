#pragma once
// The program's icon in the notification area: a left click opens the collection pop-up; the right-click
// menu reaches the main actions. Its handlers run on the main loop.

#include "app/desktop.hpp"
#include "core/result.hpp"

namespace orivane::lib {

// Fails when the icon or its menu cannot be made, which fails the start-up.
core::Result<void> build_tray(const app::Desktop& desktop);

}  // namespace orivane::lib
