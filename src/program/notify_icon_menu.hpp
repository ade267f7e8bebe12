#pragma once
// The program's icon in the notification area: a left click opens the collection pop-up; the right-click
// menu reaches the main actions. Its handlers run on the main loop.

#include <string_view>

#include "core/result.hpp"
#include "state/desktop.hpp"

namespace orivane::program {

// The menu's entry that shows and hides the fences, which notices name to the person.
inline constexpr std::string_view fences_toggle_entry = "显示 / 隐藏桌面文件框";

// Fails when the icon or its menu cannot be made, which fails the start-up.
core::Result<void> build_notify_icon(const state::Desktop& desktop);

}  // namespace orivane::program
