#pragma once
// Which top-level windows a user would call application windows, the way the taskbar and Alt+Tab decide: shown,
// not a tool or owned window (unless it asks for a taskbar button), not cloaked, titled, not the shell's own
// surfaces, and never one of this program's windows. A store app shows as its frame, which counts only while
// the app's core window lives inside it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/windows.hpp"

namespace orivane::running {

inline constexpr std::string_view store_frame_class = "ApplicationFrameWindow";
inline constexpr std::string_view core_window_class = "Windows.UI.Core.CoreWindow";

// The decision over what the system said of the window; a failed cloak query counts as not cloaked.
bool is_app_window(const platform::WindowInfo& window, const core::Result<bool>& cloaked,
                   std::optional<platform::WindowHandle> shell_window, std::uint32_t own_pid);

// The same, asking the system.
bool is_app_window(platform::Windows& windows, platform::WindowHandle window,
                   std::optional<platform::WindowHandle> shell_window, std::uint32_t own_pid);

// The window text cut to 511 UTF-16 units, unpaired surrogates as U+FFFD, trimmed of White_Space.
std::string window_title(std::string_view text);

// The process of the core window inside a store app's frame: the first descendant of that class belonging to
// another process than the frame's; none when the app has no such window (it is suspended or gone).
std::optional<std::uint32_t> core_window_process(platform::Windows& windows, platform::WindowHandle frame,
                                                 std::uint32_t frame_pid);

}  // namespace orivane::running
