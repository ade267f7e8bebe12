/*
 * Chooses by largest overlap first and, only when nothing overlaps, by smallest squared distance.
 * On a tie the earlier monitor in the list wins in both rounds.
 */
#include "taskbar/nearest_monitor.hpp"

#include <algorithm>
#include <cstdint>

namespace orivane::taskbar {
namespace {

std::int64_t overlap_area(platform::Rect a, platform::Rect b) {
  // Widened before subtracting, so the difference is taken in 64 bits. Spans 0 to 100 and 80 to
  // 200 give 100 - 80 = 20.
  const std::int64_t width = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
  const std::int64_t height = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
  // Both signs are checked because two negative sides would multiply to a positive area.
  return width > 0 && height > 0 ? width * height : 0;
}

// Squared distance between the rectangles (0 when they touch or overlap).
std::int64_t gap(platform::Rect a, platform::Rect b) {
  const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t{b.left} - a.right, std::int64_t{a.left} - b.right});
  const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t{b.top} - a.bottom, std::int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

}  // namespace

std::optional<std::size_t> nearest_monitor(platform::Rect window, const std::vector<platform::MonitorDesc>& monitors) {
  std::optional<std::size_t> best;
  std::int64_t best_area = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const auto area = overlap_area(window, monitors[i].rect);
    // A monitor that merely touches the window has area 0 and is left to the distance round.
    if (area > best_area) best = i, best_area = area;
  }
  if (best) return best;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (!best || gap(window, monitors[i].rect) < gap(window, monitors[*best].rect)) best = i;
  }
  return best;
}

}  // namespace orivane::taskbar
