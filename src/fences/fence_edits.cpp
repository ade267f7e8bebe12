#include "fences/fence_edits.hpp"

#include <algorithm>
#include <set>

#include "classify/categories.hpp"
#include "core/id.hpp"
#include "scanner/placement.hpp"

namespace orivane::fences {
namespace {

constexpr double new_fence_height = 200;
// A fence made at a point opens this far beside it, towards the middle of the screen.
constexpr double beside_point = 260;
constexpr std::string_view other_category = "other";

bool holds(const scanner::MonitorInfo& monitor, commands::Point point) {
  const auto x = static_cast<std::int64_t>(point.x);
  const auto y = static_cast<std::int64_t>(point.y);
  return x >= monitor.x && y >= monitor.y && x < std::int64_t{monitor.x} + monitor.w &&
         y < std::int64_t{monitor.y} + monitor.h;
}

scanner::FencePoint anchor(const scanner::MonitorInfo& monitor, std::optional<commands::Point> origin) {
  if (!origin) return {monitor.work.w * 0.5, monitor.work.h * 0.5};
  const double x = (origin->x - monitor.x) / monitor.scale;
  const double y = (origin->y - monitor.y) / monitor.scale;
  return {x > monitor.work.w / 2 ? x - beside_point : x + beside_point, y};
}

void append_missing(std::vector<std::string>& to, const std::vector<std::string>& items) {
  std::set<std::string> present(to.begin(), to.end());
  for (const auto& id : items) {
    if (present.insert(id).second) to.push_back(id);
  }
}

}  // namespace

std::optional<scanner::MonitorInfo> monitor_for(const std::vector<scanner::MonitorInfo>& monitors,
                                                std::optional<commands::Point> origin) {
  if (origin) {
    const auto found = std::find_if(monitors.begin(), monitors.end(),
                                    [&](const scanner::MonitorInfo& monitor) { return holds(monitor, *origin); });
    if (found != monitors.end()) return *found;
  }
  if (const auto* primary = scanner::primary_monitor(monitors)) return *primary;
  return std::nullopt;
}

config::Fence add_user_fence(config::Config& config, const scanner::MonitorInfo& monitor,
                             std::optional<commands::Point> origin) {
  const auto place = scanner::place_new_fence(config, monitor, new_fence_height, anchor(monitor, origin));
  const auto uncategorised = std::count_if(config.fences.begin(), config.fences.end(),
                                           [](const config::Fence& fence) { return !fence.category; });
  config::Fence fence = config::default_fence();
  fence.id = core::new_id("fence");
  fence.title = "我的收纳 " + std::to_string(uncategorised + 1);
  fence.monitor = monitor.name;
  fence.x = place.x;
  fence.y = place.y;
  fence.w = scanner::fence_width;
  fence.h = new_fence_height;
  config.fences.push_back(fence);
  config.fences_visible = true;
  return fence;
}

void replace_fence(config::Config& config, config::Fence fence) {
  const auto found = std::find_if(config.fences.begin(), config.fences.end(),
                                  [&](const config::Fence& stored) { return stored.id == fence.id; });
  if (found == config.fences.end()) return;
  std::vector<std::string> items;
  append_missing(items, fence.items);
  fence.items = std::move(items);
  *found = std::move(fence);
}

std::optional<RemovedFence> remove_fence(config::Config& config, std::string_view id) {
  auto& fences = config.fences;
  const auto found =
      std::find_if(fences.begin(), fences.end(), [&](const config::Fence& fence) { return fence.id == id; });
  if (found == fences.end()) return std::nullopt;
  config::Fence removed = std::move(*found);
  fences.erase(found);
  RemovedFence result{std::exchange(removed.style.image, std::nullopt)};
  if (removed.items.empty()) return result;
  const auto other = std::find_if(fences.begin(), fences.end(),
                                  [](const config::Fence& fence) { return fence.category == other_category; });
  if (other != fences.end()) {
    append_missing(other->items, removed.items);
    return result;
  }
  removed.id = core::new_id("fence");
  removed.title = std::string(classify::category_label(other_category));
  removed.category = std::string(other_category);
  fences.push_back(std::move(removed));
  return result;
}

}  // namespace orivane::fences
