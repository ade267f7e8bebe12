#include "scanner/fence_fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scanner/placement.hpp"

namespace orivane::scanner {
namespace {

// Heights come back from the pages as JSON numbers; half a pixel is the most a round trip may move them.
constexpr double same_height = 0.5;
// What the program leaves between fences, and above the floor, as it places them.
constexpr double gap = 16;

bool near(double a, double b) { return std::abs(a - b) < same_height; }

const MonitorInfo* monitor_of(const config::Fence& fence, const std::vector<MonitorInfo>& monitors) {
  const auto named = std::find_if(monitors.begin(), monitors.end(),
                                  [&](const MonitorInfo& monitor) { return monitor.name == fence.monitor; });
  return named != monitors.end() ? &*named : primary_monitor(monitors);
}

// The lowest the fence's lower edge may reach where it stands: short of the next fence below it that shares
// columns with it, and of its monitor's floor.
double lowest_edge(const config::Fence& fence, const FenceSurroundings& around) {
  double lowest = std::numeric_limits<double>::infinity();
  if (const MonitorInfo* monitor = monitor_of(fence, around.monitors)) {
    const DockSpace dock = dock_space(around.settings, around.monitors, *monitor);
    lowest = (dock.band ? dock.band->y : monitor->work.y + monitor->work.h) - gap;
  }
  for (const auto& other : around.fences) {
    const bool below = other.id != fence.id && !other.hidden && other.monitor == fence.monitor && other.y > fence.y &&
                       other.x < fence.x + fence.w && fence.x < other.x + other.w;
    if (below) lowest = std::min(lowest, other.y - gap);
  }
  return lowest;
}

// The height the program gives the fence's items at `icon_size` where it stands.
double height_in_place(const config::Fence& fence, std::uint32_t icon_size, double lowest) {
  return std::min(fence_height(fence.items.size(), icon_size), std::max(least_fence_height, lowest - fence.y));
}

bool sized_by_program(const config::Fence& fence, std::uint32_t icon_size, double lowest) {
  return near(fence.h, fence_height(fence.items.size(), icon_size)) ||
         near(fence.h, height_in_place(fence, icon_size, lowest));
}

}  // namespace

void refit_changed_fence(const config::Fence& stored, config::Fence& changed, const FenceSurroundings& around) {
  const std::uint32_t before = icon_size_of(stored, around.settings);
  const std::uint32_t after = icon_size_of(changed, around.settings);
  if (before == after || !near(changed.h, stored.h)) return;
  if (sized_by_program(stored, before, lowest_edge(stored, around)))
    changed.h = height_in_place(changed, after, lowest_edge(changed, around));
}

void refit_to_settings_icon_size(config::Config& config, const std::vector<MonitorInfo>& monitors,
                                 std::uint32_t before) {
  const std::uint32_t after = config.settings.icon_size;
  if (before == after) return;
  const auto follow = [&](std::vector<config::Fence>& fences) {
    // Fences never move here, so where each may reach is the same before and after.
    const FenceSurroundings around{fences, monitors, config.settings};
    std::vector<double> lowest;
    for (const auto& fence : fences) lowest.push_back(lowest_edge(fence, around));
    for (std::size_t i = 0; i < fences.size(); ++i) {
      auto& fence = fences[i];
      const bool own_size = fence.style.icon_size.value_or(0) != 0;
      if (!own_size && sized_by_program(fence, before, lowest[i])) fence.h = height_in_place(fence, after, lowest[i]);
    }
  };
  follow(config.fences);
  for (auto& space : config.spaces) follow(space.fences);
}

}  // namespace orivane::scanner
