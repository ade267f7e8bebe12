#include "fences/fence_edits.hpp"

#include <algorithm>
#include <set>

#include "classify/categories.hpp"
#include "core/id.hpp"
#include "scanner/placement.hpp"

namespace orivane::fences {
namespace {

constexpr std::string_view other_category = "other";

bool holds(const scanner::MonitorInfo& monitor, commands::Point point) {
  const auto x = static_cast<std::int64_t>(point.x);
  const auto y = static_cast<std::int64_t>(point.y);
  return x >= monitor.x && y >= monitor.y && x < std::int64_t{monitor.x} + monitor.w &&
         y < std::int64_t{monitor.y} + monitor.h;
}

// The point in the monitor's logical pixels.
scanner::FencePoint anchor(const scanner::MonitorInfo& monitor, std::optional<commands::Point> origin) {
  if (!origin) return {monitor.work.x + monitor.work.w * 0.5, monitor.work.y + monitor.work.h * 0.5};
  return {(origin->x - monitor.x) / monitor.scale, (origin->y - monitor.y) / monitor.scale};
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

// A fence the person opens opens where it can be seen: inside the work area above the dock's band, moved up where
// it would run below, cut where it is taller than that room but never below its first whole row. Opening is the
// person's act; the height it had is not, so nothing else of theirs changes.
void keep_opened_in_sight(config::Fence& fence, const config::Config& config,
                          const std::vector<scanner::MonitorInfo>& monitors) {
  const scanner::MonitorInfo* monitor = scanner::named_or_primary(monitors, fence.monitor);
  if (monitor == nullptr) return;
  const scanner::WorkArea& work = monitor->work;
  const scanner::DockSpace dock = scanner::dock_space(config.settings, monitors, *monitor);
  const double top = work.y;
  const double bottom = dock.band ? dock.band->y : work.y + work.h;
  const double least = scanner::least_open_height(fence.items.size(), scanner::icon_size_of(fence, config.settings));
  if (fence.h > bottom - top) fence.h = std::max(bottom - top, std::min(fence.h, least));
  fence.y = std::max(top, std::min(fence.y, bottom - fence.h));
  fence.x = std::max(work.x, std::min(fence.x, work.x + work.w - fence.w));
}

}  // namespace

std::optional<AddedFence> add_user_fence(config::Config& config, const std::vector<scanner::MonitorInfo>& monitors,
                                         std::optional<commands::Point> origin) {
  const scanner::MonitorInfo* found = monitor_for(monitors, origin);
  if (found == nullptr) return std::nullopt;
  const scanner::MonitorInfo& monitor = *found;
  const auto uncategorised = std::count_if(config.fences.begin(), config.fences.end(),
                                           [](const config::Fence& fence) { return !fence.category; });
  config::Fence fence = config::default_fence();
  fence.id = core::new_id("fence");
  fence.title = "我的收纳 " + std::to_string(uncategorised + 1);
  fence.monitor = monitor.name;
  fence.program_layout.emplace();
  const std::string id = fence.id;
  config.fences.push_back(std::move(fence));
  config.fences_visible = true;
  const scanner::LayoutOutcome laid =
      scanner::lay_out_monitors(config, monitors, {false, {id}, anchor(monitor, origin)});
  const auto added = std::find_if(config.fences.begin(), config.fences.end(),
                                  [&](const config::Fence& stored) { return stored.id == id; });
  return AddedFence{*added, laid.desktop_full};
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
  // What the page sends of the program's memory is not trusted, only whether it is there: the page drops it when
  // the person moves, resizes, rolls up or opens the fence, which makes the fence theirs. A record that still
  // carries it left the place alone, and may show an older place than ours (a layout the page has not drawn yet),
  // so ours stays.
  if (fence.program_layout && found->program_layout) {
    fence.monitor = found->monitor;
    fence.x = found->x;
    fence.y = found->y;
    fence.w = found->w;
    fence.h = found->h;
    fence.collapsed = found->collapsed;
    fence.program_layout = found->program_layout;
  } else {
    fence.program_layout.reset();
    if (found->collapsed && !fence.collapsed && !fence.hidden) keep_opened_in_sight(fence, config, monitors);
  }
  *found = std::move(fence);
  scanner::lay_out_monitors(config, monitors);
}

std::optional<RemovedFence> remove_fence(config::Config& config, std::string_view id,
                                         const std::vector<scanner::MonitorInfo>& monitors) {
  auto& fences = config.fences;
  const auto found =
      std::find_if(fences.begin(), fences.end(), [&](const config::Fence& fence) { return fence.id == id; });
  if (found == fences.end()) return std::nullopt;
  config::Fence removed = std::move(*found);
  fences.erase(found);
  RemovedFence result{std::exchange(removed.style.image, std::nullopt)};
  const auto other = std::find_if(fences.begin(), fences.end(),
                                  [](const config::Fence& fence) { return fence.category == other_category; });
  if (other != fences.end()) {
    append_missing(other->items, removed.items);
  } else if (!removed.items.empty()) {
    // In the removed fence's place, and the removed fence's owner's.
    removed.id = core::new_id("fence");
    removed.title = std::string(classify::category_label(other_category));
    removed.category = std::string(other_category);
    fences.push_back(std::move(removed));
  }
  scanner::lay_out_monitors(config, monitors);
  return result;
}

}  // namespace orivane::fences
