#pragma once
// Two small readings of the pointer that the pie's tracker, the outside-click watch and the taskbar guard
// share: whether any mouse button is held, and whether the cursor is over a window's visible shape.

#include "platform/windows.hpp"

namespace orivane::pointer {

// The left, right, middle or one of the two extra buttons.
bool any_mouse_button_down(platform::Windows& windows);
// The left, right or middle button: the ones that count as a click.
bool click_button_down(platform::Windows& windows);

enum class Inside { yes, no, failed };

struct CursorInWindow {
  Inside inside = Inside::failed;  // failed: the cursor or the window's rectangle could not be read
  bool button = false;             // the left, right or middle button is held
};

// Inside means within the window's rectangle and, when it has a region, within that region.
CursorInWindow cursor_in_window(platform::Windows& windows, platform::WindowHandle window);

}  // namespace orivane::pointer
