#pragma once
// A page window of the shell together with its native window in the platform's window table, kept in step:
// the page record carries the logical geometry and visibility the page sees, the native window the physical
// geometry, styles, owner, region and z-order that the desktop's window layer works on. Every operation
// here changes both, page first; a failure of the native side is the operation's failure.

#include <cstdint>
#include <string_view>

#include "core/result.hpp"
#include "platform/windows.hpp"
#include "state/desktop.hpp"

namespace orivane::overlay {

// The label's native window, made from `new_window` when the label has none or the one it had is gone.
core::Result<platform::WindowHandle> ensure_native_window(const state::Desktop& desktop, std::string_view label,
                                                          const platform::NewWindow& new_window);

// Closes the page window and destroys its native window (failures ignored).
void close_own_window(const state::Desktop& desktop, std::string_view label);

// Physical pixels; the page record gets them in logical pixels at `scale`.
core::Result<void> move_window_to(const state::Desktop& desktop, std::string_view label, platform::Point at,
                                  double scale);
core::Result<void> set_window_size(const state::Desktop& desktop, std::string_view label, std::uint32_t width,
                                   std::uint32_t height, double scale);
core::Result<void> show_own_window(const state::Desktop& desktop, std::string_view label,
                                   platform::Visibility visibility);

// Whether the window is visible; a label without a page window is not.
bool own_window_visible(const state::Desktop& desktop, std::string_view label);

// Sets or clears WS_EX_NOACTIVATE, leaving every other bit.
core::Result<void> set_no_activate(platform::Windows& windows, platform::WindowHandle window, bool on);

// When the window has the foreground, hands it to the desktop host, so that typing leaves our window.
void release_foreground_to_desktop(platform::Windows& windows, platform::WindowHandle window);

}  // namespace orivane::overlay
