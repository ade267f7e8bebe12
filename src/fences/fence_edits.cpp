#include "fences/fence_edits.hpp"

#include <algorithm>
#include <set>

#include "classify/categories.hpp"
#include "core/id.hpp"
#include "scanner/fence_fit.hpp"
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

// The first monitor holding the point, else the primary one, else the first; none for no monitors.
const scanner::MonitorInfo* monitor_for(const std::vector<scanner::MonitorInfo>& monitors,
                                        std::optional<commands::Point> origin) {
  if (origin) {
    const auto found = std::find_if(monitors.begin(), monitors.end(),
                                    [&](const scanner::MonitorInfo& monitor) { return holds(monitor, *origin); });
    if (found != monitors.end()) return &*found;
  }
  return scanner::primary_monitor(monitors);
}

}  // namespace

std::optional<config::Fence> add_user_fence(config::Config& config, const std::vector<scanner::MonitorInfo>& monitors,
                                            std::optional<commands::Point> origin) {
  const scanner::MonitorInfo* found = monitor_for(monitors, origin);
  if (found == nullptr) return std::nullopt;
  const scanner::MonitorInfo& monitor = *found;
  const auto place = scanner::place_new_fence(config, monitor, scanner::dock_space(config.settings, monitors, monitor),
                                              new_fence_height, anchor(monitor, origin));
  const auto uncategorised = std::count_if(config.fences.begin(), config.fences.end(),
                                           [](const config::Fence& fence) { return !fence.category; });
  config::Fence fence = config::default_fence();
  fence.id = core::new_id("fence");
  fence.title = "我的收纳 " + std::to_string(uncategorised + 1);
  fence.monitor = monitor.name;
  fence.x = place.at.x;
  fence.y = place.at.y;
  fence.w = scanner::fence_width;
  fence.h = place.height;
  fence.collapsed = place.collapsed;
  config.fences.push_back(fence);
  config.fences_visible = true;
  return fence;
}

void replace_fence(config::Config& config, config::Fence fence, const std::vector<scanner::MonitorInfo>& monitors) {
  const auto found = std::find_if(config.fences.begin(), config.fences.end(),
                                  [&](const config::Fence& stored) { return stored.id == fence.id; });
  if (found == config.fences.end()) return;
  // The page's list may be older than ours: an item the native side filed here since stays (after the
  // page's order), and one it moved to another fence since is not pulled back.
  std::set<std::string> elsewhere;
  for (const auto& other : config.fences) {
    if (other.id != fence.id) elsewhere.insert(other.items.begin(), other.items.end());
  }
  const std::set<std::string> here(found->items.begin(), found->items.end());
  std::vector<std::string> page_items;
  for (const auto& id : fence.items) {
    if (here.contains(id) || !elsewhere.contains(id)) page_items.push_back(id);
  }
  std::vector<std::string> items;
  append_missing(items, page_items);
  append_missing(items, found->items);
  fence.items = std::move(items);
  scanner::refit_changed_fence(*found, fence, {config.fences, monitors, config.settings});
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
