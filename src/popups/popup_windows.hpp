#pragma once
// The pop-up windows of the pie, the run bar and the switcher: page windows built once, hidden, with no frame,
// no taskbar button and an empty region, then shown above every other window without taking the focus and
// parked again between uses. Each is also a native window of the platform, which carries the styles, the
// region and the z-order.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/windows.hpp"
#include "state/desktop.hpp"

namespace orivane::popups {

struct PopupWindow {
  std::string label;
  platform::WindowHandle native;
};

// Held while a pop-up window is built, so two threads never build one twice. A build changes the world, so
// nothing may wait for this lock while it holds the world (`Windows::batch_changes`).
std::mutex& popup_build_lock();

// The label's pop-up when it is built; never waits for a build.
std::optional<PopupWindow> built_popup_window(const state::Desktop& desktop, std::string_view label);

// The label's pop-up (without the build lock when it is built), or a new one: hidden, `width` x `height` logical
// pixels, a tool window that never activates, with an empty region (nothing shows or takes clicks until its owner sets
// one) and its page parked shortly after. A failure of the page's own build is logged when it happens.
core::Result<PopupWindow> prepare_popup_window(const state::Desktop& desktop, std::string_view label,
                                               std::string_view title, double width, double height);

// Shows the pop-up top-most without activating it; should it take the foreground anyway, the foreground goes
// back to `previous_foreground`. The tool-window style is set again on the main loop.
core::Result<void> show_popup_window(const state::Desktop& desktop, const PopupWindow& window,
                                     std::optional<platform::WindowHandle> previous_foreground);

// No taskbar button, never activated.
core::Result<void> set_tool_window_style(platform::Windows& windows, platform::WindowHandle window);

}  // namespace orivane::popups
