#pragma once
// Bringing a picked window to the front. The window is named as the pages name it, by handle text and owning
// process, so a handle that was closed and reused by another program is refused rather than activated. The
// system may refuse the foreground to a program that does not hold it; the answer says whether the window
// really ended up in front.

#include <cstdint>
#include <string_view>

#include "core/result.hpp"
#include "platform/windows.hpp"

namespace orivane::running {

inline constexpr std::string_view invalid_handle_text = "无效的窗口句柄";
inline constexpr std::string_view window_closed_text = "窗口已关闭";
inline constexpr std::string_view window_hidden_text = "窗口已隐藏";

// Restores a minimised window and gives the foreground to it, or to its enabled, visible owned pop-up (a
// dialog); true when the window, or a window it owns, is then in front. Errors are the three texts above.
core::Result<bool> activate_window(platform::Windows& windows, std::string_view hwnd, std::uint32_t pid);

// Gives the window the foreground, joining this thread's input to the foreground window's thread when the
// system refuses a plain request; every join is undone before it returns. True when the last request succeeded.
bool force_foreground_window(platform::Windows& windows, platform::WindowHandle window);

}  // namespace orivane::running
