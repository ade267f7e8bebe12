#pragma once
// Lines to the taskbar guard from the commands of the dock's tray: each is written whole under the guard's
// lock, and each way of not reaching the guard has its own text for the page.

#include <optional>
#include <string_view>

#include "core/result.hpp"
#include "state/taskbar_guard.hpp"

namespace orivane::dock_tray {

inline constexpr std::string_view reveal_line = "REVEAL";

// `not_held` is the text when no guard runs in this instance (it differs per command).
core::Result<void> send_guard_line(std::optional<state::TaskbarGuard>& guard, std::string_view line,
                                   std::string_view not_held);

}  // namespace orivane::dock_tray
