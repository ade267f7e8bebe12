/*
 * Cleans up scales, narrows wide or fractional coordinates to 32 bits and finds the monitor under
 * a point. monitor_holding tests the records through monitor_holds and returns a pointer into the
 * caller's vector, so the list must outlive the result.
 */
#include "overlay/monitor_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orivane::overlay {

namespace {
constexpr auto screen_min = std::numeric_limits<std::int32_t>::min();
constexpr auto screen_max = std::numeric_limits<std::int32_t>::max();
}  // namespace

double usable_scale(double scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.0; }

std::int32_t clamp_to_screen(double value) {
  // NaN passes through std::clamp unchanged, and casting it to an integer is undefined, so it is
  // caught first.
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(screen_min), static_cast<double>(screen_max)));
}

std::int32_t clamp_to_screen(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, screen_min, screen_max));
}

bool monitor_holds(const scanner::MonitorInfo& monitor, std::int64_t x, std::int64_t y) {
  // With x at 2147483000 and w at 1920, the right edge no longer fits in 32 bits.
  const std::int64_t left = monitor.x;
  const std::int64_t top = monitor.y;
  return left <= x && x < left + monitor.w && top <= y && y < top + monitor.h;
}

const scanner::MonitorInfo* monitor_holding(const std::vector<scanner::MonitorInfo>& monitors, std::int64_t x,
                                            std::int64_t y) {
  const auto found =
      std::find_if(monitors.begin(), monitors.end(), [&](const auto& monitor) { return monitor_holds(monitor, x, y); });
  return found == monitors.end() ? nullptr : &*found;
}

}  // namespace orivane::overlay
