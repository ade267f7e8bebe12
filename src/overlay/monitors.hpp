#pragma once
// The monitor list the desktop works with: one MonitorInfo per display, in the system's order, naming its
// overlay window ("overlay-N") and giving its work area in the overlay page's logical pixels. While the
// program has taken the taskbars over, the work area reaches over them, since they are hidden.

#include <vector>

#include "platform/platform.hpp"
#include "scanner/monitor_info.hpp"
#include "state/app_state.hpp"

namespace orivane::overlay {

enum class TaskbarTakeover { none, held };

// Held while AppState holds a started taskbar guard.
TaskbarTakeover taskbar_takeover(state::AppState& state);

// The work area grown over each taskbar that sits on one of its edges: a bar at least half the monitor wide
// is horizontal (top or bottom edge), else one at least half as high is vertical (left or right edge); smaller
// windows change nothing. Bars are applied in order, each to the area the ones before it left.
platform::Rect widen_work_area(platform::Rect monitor, platform::Rect work, const std::vector<platform::Rect>& bars);

// Empty when the system cannot list its monitors. Exactly one record of a non-empty list is primary: the
// monitor at the screen origin (else the system's primary) when it has a device name, otherwise the first.
std::vector<scanner::MonitorInfo> enumerate_monitors(platform::Platform& platform, TaskbarTakeover takeover);

// Equal for the watchdog: everything but the label, floats as numbers (so a non-finite value never matches).
bool same_monitors(const std::vector<scanner::MonitorInfo>& a, const std::vector<scanner::MonitorInfo>& b);

}  // namespace orivane::overlay
