#pragma once
// The page window of a transparent pop-up (an overlay, the ball, the collection): no frame, shadow or
// taskbar button, fixed size, hidden and unfocused until its native window has been placed.

#include <string>

#include "webshell/app.hpp"

namespace orivane::overlay {

webshell::WindowOptions transparent_popup_page(webshell::Application& app, std::string label, std::string title,
                                               bool always_on_top);

}  // namespace orivane::overlay
