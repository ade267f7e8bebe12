#pragma once
// Which monitor a window belongs to: the one it overlaps most, else the closest one, as the system picks the
// monitor nearest to a window.

#include <optional>
#include <vector>

#include "platform/monitors.hpp"

namespace orivane::taskbar {

// The index in `monitors`; none when there is no monitor.
std::optional<std::size_t> nearest_monitor(platform::Rect window, const std::vector<platform::MonitorDesc>& monitors);

}  // namespace orivane::taskbar
