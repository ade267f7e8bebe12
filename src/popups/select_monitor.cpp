/*
 * Picks the monitor for a pop-up by trying a name, then a point, then the primary. The choice
 * itself works on a plain list, and select_monitor runs it on the shared one under its lock.
 */
#include "popups/select_monitor.hpp"

#include <algorithm>

#include "overlay/monitor_geometry.hpp"

namespace orivane::popups {

platform::Point cursor_position(platform::Windows& windows) {
  const auto position = windows.cursor_position();
  return position ? *position : platform::Point{};
}

// The result points into `monitors`, so it is valid only while that list lives unchanged.
const scanner::MonitorInfo* pick_monitor(const std::vector<scanner::MonitorInfo>& monitors,
                                         std::optional<std::string_view> name, std::int32_t x, std::int32_t y) {
  if (name) {
    const auto named = std::find_if(monitors.begin(), monitors.end(), [&](const auto& m) { return m.name == *name; });
    // A name that matches nothing falls through to the point.
    if (named != monitors.end()) return &*named;
  }
  if (const auto* holding = overlay::monitor_holding(monitors, x, y)) return holding;
  return scanner::primary_monitor(monitors);
}

std::optional<scanner::MonitorInfo> select_monitor(state::AppState& state, std::optional<std::string_view> name,
                                                   std::int32_t x, std::int32_t y) {
  return state.monitors.with([&](const auto& monitors) -> std::optional<scanner::MonitorInfo> {
    // Copied before the lock is released, as the pointer could dangle afterwards.
    if (const auto* found = pick_monitor(monitors, name, x, y)) return *found;
    return std::nullopt;
  });
}

}  // namespace orivane::popups
