#pragma once
// Raising an overlay above every window while a pop-up drawn on it is open, and the test that tells a page
// whether another application's window covers a rectangle of it. Overlays live at the bottom of the z-order;
// a raised one is pinned to the top-most band (whoever tries to push it down) and unowned until it is lowered,
// when it goes back to the bottom and to the desktop host.

#include <array>
#include <string_view>

#include "platform/types.hpp"
#include "state/desktop.hpp"

namespace orivane::overlay {

enum class Lift { lower, raise };

// From a page: only an overlay's page acts; the work runs on the main loop, in call order.
void overlay_raise(const state::Desktop& desktop, std::string_view label, Lift lift);
// The main loop's part, on the overlay's native window.
void lift_overlay(const state::Desktop& desktop, platform::WindowHandle window, Lift lift);
bool is_lifted(state::AppState& state, platform::WindowHandle window);

// A raised overlay whose page reloaded or went away is lowered and its region emptied, so a hung or
// restarting page never keeps a whole monitor above every window.
void release_page_hold(const state::Desktop& desktop, std::string_view label);

// A rectangle in the window's logical pixels: its centre, then the four corners inset by the smaller of 6 and
// half the side, in screen pixels (origin + point × scale, rounded, clamped).
struct LogicalRect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};
std::array<platform::Point, 5> covered_sample_points(platform::Point origin, double scale, const LogicalRect& rect);

// Whether another program's window (not Explorer's desktop windows) lies over one of the sample points of the
// overlay's rectangle. False for any window but an overlay.
bool is_rect_covered(const state::Desktop& desktop, std::string_view label, const LogicalRect& rect);

}  // namespace orivane::overlay
