#pragma once
// Screen arithmetic over the monitor list that the ball, the collection and the covered test share. A scale
// the system reports as zero, negative or not a number counts as 1, and every sum is taken in 64 bits and
// clamped back to the screen's 32-bit range, so that no monitor record, however odd, wraps a coordinate.

#include <cstdint>
#include <vector>

#include "platform/types.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::overlay {

double usable_scale(double scale);

std::int32_t clamp_to_screen(double value);
std::int32_t clamp_to_screen(std::int64_t value);

// Whether the monitor's physical rectangle holds the point (left and top edges in, right and bottom out).
bool monitor_holds(const scanner::MonitorInfo& monitor, std::int64_t x, std::int64_t y);

// The first monitor in list order that holds the point; none when no monitor does.
const scanner::MonitorInfo* monitor_holding(const std::vector<scanner::MonitorInfo>& monitors, std::int64_t x,
                                            std::int64_t y);

}  // namespace orivane::overlay
