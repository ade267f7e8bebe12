/*
 * Answers in physical pixels where a window takes the pointer, and turns a page's logical
 * rectangle into those pixels. The conversion first finds the monitor under the page's top-left
 * corner, then applies that one scale to all four edges, even when the window reaches onto another
 * monitor.
 */
#include "pointer/window_area.hpp"

#include <cmath>

#include "overlay/monitor_geometry.hpp"

namespace orivane::pointer {
namespace {

using overlay::clamp_to_screen;
using overlay::usable_scale;

// Page positions are screen pixels divided by their monitor's scale, so each monitor has its own logical extent.
bool logical_extent_holds(const scanner::MonitorInfo& monitor, webshell::LogicalPosition position) {
  const double scale = usable_scale(monitor.scale);
  const double left = monitor.x / scale;
  const double top = monitor.y / scale;
  // Added as doubles, so the sum cannot overflow an integer.
  const double right = (static_cast<double>(monitor.x) + monitor.w) / scale;
  const double bottom = (static_cast<double>(monitor.y) + monitor.h) / scale;
  // Right and bottom are exclusive. Extents of differing scales can overlap: a monitor at x 1920
  // with scale 2 starts at logical 960, inside a first monitor spanning 0 to 1920.
  return position.x >= left && position.x < right && position.y >= top && position.y < bottom;
}

double scale_at(webshell::LogicalPosition position, const std::vector<scanner::MonitorInfo>& monitors) {
  for (const auto& monitor : monitors) {
    if (logical_extent_holds(monitor, position)) return usable_scale(monitor.scale);
  }
  return 1.0;
}

std::int32_t in_pixels(double logical, double scale) { return clamp_to_screen(std::round(logical * scale)); }

}  // namespace

bool area_holds(const WindowArea& area, platform::Point point) {
  if (!area.rect.contains(point)) return false;
  const platform::Point local{point.x - area.rect.left, point.y - area.rect.top};
  return !area.region || platform::region_contains(*area.region, local);
}

platform::Rect page_rect_in_pixels(webshell::LogicalPosition position, webshell::LogicalSize size,
                                   const std::vector<scanner::MonitorInfo>& monitors) {
  const double scale = scale_at(position, monitors);
  // Edges are rounded, not sizes: position 1 and width 1 at scale 1.5 give 2 and 3, so windows
  // that touch logically still share an edge.
  return {in_pixels(position.x, scale), in_pixels(position.y, scale), in_pixels(position.x + size.width, scale),
          in_pixels(position.y + size.height, scale)};
}

}  // namespace orivane::pointer
