#pragma once
// The frame of a page's own window. An undecorated page that can be resized (the settings window: the page draws
// its own title bar) keeps the system's sizing frame for its edges and its shadow, without the title bar: the
// client area covers the window but for the sizing borders at the left, right and bottom, which Windows 10 and
// 11 draw invisible. Sizes asked for are the client area's.

// clang-format off
#include <windows.h>
// clang-format on

#include <optional>

namespace orivane::platform::win32 {

struct PageFrame {
  bool sizing = false;   // undecorated, with the sizing frame
  double min_width = 0;  // logical pixels of the client area, scaled by the window's DPI
  double min_height = 0;
};

DWORD page_window_style(bool frameless, bool resizable);

// The answer to a message the frame decides (the client area, the smallest size), none for the others.
std::optional<LRESULT> frame_message(HWND window, const PageFrame& frame, UINT message, WPARAM wparam, LPARAM lparam);

// Places the window so that its client area covers `client` (screen pixels).
bool place_client_area(HWND window, const RECT& client, UINT flags);

// Starts the system's move of the window, following the pointer while its button is held, as a press on a title
// bar does. Posted: the move runs in the window's own loop, after this returns.
void begin_system_move(HWND window);

}  // namespace orivane::platform::win32
