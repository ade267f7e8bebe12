#pragma once
// The desktop refresh as the application runs it: the scanner's pipeline with the application's broadcast.

#include "lib/desktop.hpp"
#include "scanner/refresh.hpp"

namespace orivane::lib {

scanner::DesktopContext desktop_context(const Desktop& desktop);

// Joins a COM apartment on the calling thread, then rescans, files new items and broadcasts.
void refresh_desktop_now(const Desktop& desktop);

}  // namespace orivane::lib
