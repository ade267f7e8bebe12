#include "pointer/pointer_probes.hpp"

#include <algorithm>
#include <initializer_list>

#include "pointer/window_area.hpp"

namespace orivane::pointer {
namespace {

using platform::MouseButton;

bool any_down(platform::Windows& windows, std::initializer_list<MouseButton> buttons) {
  return std::any_of(buttons.begin(), buttons.end(),
                     [&](MouseButton button) { return windows.is_button_down(button); });
}

}  // namespace

bool any_mouse_button_down(platform::Windows& windows) {
  return any_down(windows,
                  {MouseButton::left, MouseButton::right, MouseButton::middle, MouseButton::x1, MouseButton::x2});
}

bool click_button_down(platform::Windows& windows) {
  return any_down(windows, {MouseButton::left, MouseButton::right, MouseButton::middle});
}

CursorInWindow cursor_in_window(platform::Windows& windows, platform::WindowHandle window) {
  CursorInWindow out;
  const auto cursor = windows.cursor_position();
  const auto info = windows.info(window);
  out.button = click_button_down(windows);
  if (!cursor || !info) return out;
  out.inside = area_holds({info->rect, info->region}, *cursor) ? Inside::yes : Inside::no;
  return out;
}

}  // namespace orivane::pointer
