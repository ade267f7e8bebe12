#pragma once
// The native window a page is shown in when the program makes that window itself (the desktop's window layer:
// overlays, the ball, the collection, the pop-ups).

#include <cstdint>
#include <string>

#include "platform/windows.hpp"

namespace orivane::platform {

// An undecorated pop-up, made hidden, drawn only by the web view composed into it (where the page is transparent,
// what lies below shows), taking the pointer where its region says. Never layered: Windows shows a layered window
// only once its layered attributes are set, and a web view draws nothing into one.
NewWindow page_host_window(std::string class_name, std::string title, Rect rect, std::uint32_t extra_ex_style);

}  // namespace orivane::platform
