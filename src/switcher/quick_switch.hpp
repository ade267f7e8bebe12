#pragma once
// The quick switch: Alt+Tab released within a moment goes straight to a window, chosen from a fresh walk of the
// window table, without drawing anything and without names or icons.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/result.hpp"
#include "platform/windows.hpp"

namespace orivane::switcher {

// ((reverse ? n - 1 : 1) + moves) modulo n, never negative; none with fewer than two windows.
std::optional<std::size_t> quick_switch_index(std::size_t count, bool reverse, std::int32_t moves);

// Takes handles from the front of `remaining` until one qualifies as an application window (a store app's frame
// only with its core window inside) and returns it; none at the end.
std::optional<platform::WindowHandle> next_switchable_window(platform::Windows& windows,
                                                             std::span<const platform::WindowHandle>& remaining,
                                                             std::optional<platform::WindowHandle> shell_window,
                                                             std::uint32_t own_pid);

// Activates the chosen window; index 0, the window in front, and fewer than two windows do nothing. The
// activation's error, if any.
core::Result<void> quick_switch(platform::Windows& windows, std::uint32_t own_pid, bool reverse, std::int32_t moves);

}  // namespace orivane::switcher
