#pragma once
// How the spaces read and change the Windows desktop: the Desktop known folder and the wallpaper. They keep
// no state; the calling thread has joined a COM apartment.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "platform/platform.hpp"

namespace orivane::spaces {

// Points the Desktop known folder at `path` and tells Explorer; fails with "Windows 拒绝修改桌面位置（…）".
core::Result<void> set_desktop_folder(platform::Platform& platform, std::string_view path);

// The Desktop known folder as Windows reports it; "" when it cannot be read.
std::string current_desktop_folder(platform::Platform& platform);

// The current wallpaper; none when it cannot be read, so that an unknown picture is never recorded as "none".
std::optional<std::string> get_desk_wallpaper(platform::Platform& platform);

// Failures are silent: a wallpaper is cosmetic and never stops a switch.
void set_desk_wallpaper(platform::Platform& platform, std::string_view path);

// The system's text for a failure, with its code: "… (os error 5)".
std::string os_error_text(const core::Error& error);

}  // namespace orivane::spaces
