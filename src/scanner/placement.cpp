#include "scanner/placement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "scanner/covered_titles.hpp"
#include "scanner/dock_reserve.hpp"
#include "scanner/fence_layout.hpp"

namespace orivane::scanner {
namespace {

constexpr double margin = 16;
constexpr double collapsed_obstacle_height = 72;
constexpr double widget_obstacle_width = 292;
constexpr double widget_obstacle_height = 232;
constexpr int ring_count = 40;
constexpr double ring_step = 24;
constexpr double column_start = 24;
constexpr double column_step = 12;

struct Box {
  double x, y, w, h;
};

Box grown(const WorkArea& area) { return {area.x - margin, area.y - margin, area.w + 2 * margin, area.h + 2 * margin}; }

// The part of the work area fences are placed in: above the dock's band, which spans the area's width.
WorkArea room_above_dock(const MonitorInfo& monitor, const DockSpace& dock) {
  WorkArea room = monitor.work;
  if (dock.band) room.h = dock.band->y - room.y;
  return room;
}

std::vector<Box> obstacles_on(const config::Config& config, const MonitorInfo& monitor, const DockSpace& dock) {
  std::vector<Box> boxes;
  if (dock.running_strip) boxes.push_back(grown(*dock.running_strip));
  for (const auto& fence : config.fences) {
    if (fence.monitor != monitor.name) continue;
    boxes.push_back({fence.x - margin, fence.y - margin, fence.w + 2 * margin,
                     fence.collapsed ? collapsed_obstacle_height : fence.h + 2 * margin});
  }
  for (const auto& widget : config.widgets) {
    if (widget.monitor != monitor.name) continue;
    boxes.push_back({widget.x - margin, widget.y - margin, widget_obstacle_width, widget_obstacle_height});
  }
  return boxes;
}

// The first obstacle a fence at (x, y) would overlap, or null; touching edges do not collide.
const Box* first_collision(const std::vector<Box>& obstacles, double x, double y, double height) {
  const auto found = std::find_if(obstacles.begin(), obstacles.end(), [&](const Box& o) {
    return x + fence_width > o.x && x < o.x + o.w && y + height > o.y && y < o.y + o.h;
  });
  return found == obstacles.end() ? nullptr : &*found;
}

bool is_free(const std::vector<Box>& obstacles, double x, double y, double height) {
  return first_collision(obstacles, x, y, height) == nullptr;
}

std::optional<FencePoint> ring_search(const std::vector<Box>& obstacles, const WorkArea& work, double height,
                                      FencePoint origin) {
  const double min_x = work.x + margin;
  const double max_x = work.x + work.w - fence_width - margin;
  const double min_y = work.y + margin;
  const double max_y = work.y + work.h - height - margin;
  if (max_x < min_x || max_y < min_y) return std::nullopt;
  const double start_x = std::clamp(origin.x - fence_width / 2, min_x, max_x);
  const double start_y = std::clamp(origin.y - height / 2, min_y, max_y);
  for (int ring = 0; ring < ring_count; ++ring) {
    const double s = ring_step * ring;
    const std::array<FencePoint, 9> offsets{
        {{0, 0}, {s, 0}, {-s, 0}, {0, s}, {0, -s}, {s, s}, {-s, s}, {s, -s}, {-s, -s}}};
    for (const FencePoint& offset : offsets) {
      const double x = start_x + offset.x;
      const double y = start_y + offset.y;
      if (x >= min_x && x <= max_x && y >= min_y && y <= max_y && is_free(obstacles, x, y, height)) return {{x, y}};
    }
  }
  return std::nullopt;
}

std::optional<FencePoint> column_scan(const std::vector<Box>& obstacles, const WorkArea& work, double height) {
  const double right = work.x + work.w - margin;
  const double bottom = work.y + work.h - margin;
  for (double x = work.x + column_start; x + fence_width <= right; x += column_step) {
    for (double y = work.y + column_start; y + height <= bottom; y += column_step) {
      const Box* hit = first_collision(obstacles, x, y, height);
      if (hit == nullptr) return {{x, y}};
      // Lower spots of this column overlap the same obstacle until past its bottom edge: stepped over
      // without asking every obstacle again, on the same steps.
      while (y + column_step < hit->y + hit->h && y + column_step + height <= bottom) y += column_step;
    }
  }
  return std::nullopt;
}

bool fits_along(double area_length, double size) { return column_start + size + margin <= area_length; }

// The column scan's positions along one side of the work area for something `size` long; when not even one
// fits, the one that keeps its start inside the area and its end as near the far edge as the area allows.
std::vector<double> positions_along(double area_start, double area_length, double size) {
  const double first = area_start + column_start;
  if (!fits_along(area_length, size)) return {std::max(area_start, std::min(first, area_start + area_length - size))};
  std::vector<double> positions;
  for (double at = first; at + size + margin <= area_start + area_length; at += column_step) positions.push_back(at);
  return positions;
}

// A new fence's height with its top edge at `y`: on the dock's monitor no taller than the room down to the
// dock's band allows, with the margin, but not below the least height; elsewhere as asked.
double height_above_dock(const std::optional<WorkArea>& band, double y, double height) {
  if (!band) return height;
  return std::min(height, std::max(least_fence_height, band->y - margin - y));
}

// Where nothing is free: the spot that hides the least of the other fences' titles (see the header).
FencePlace least_covering_spot(const config::Config& config, const MonitorInfo& monitor, const DockSpace& dock,
                               double height, std::optional<FencePoint> near) {
  const WorkArea work = room_above_dock(monitor, dock);
  std::vector<double> xs = positions_along(work.x, work.w, fence_width);
  if (dock.running_strip) {
    const Box strip = grown(*dock.running_strip);
    std::vector<double> clear = xs;
    std::erase_if(clear, [&](double x) { return x + fence_width > strip.x && x < strip.x + strip.w; });
    // A work area too narrow for a fence beside the strip leaves the fence over it.
    if (!clear.empty()) xs = std::move(clear);
  }
  // Above the dock a fence placed lower is shortened, down to the least height, so the cascade goes on there.
  const double shortest = dock.band ? std::min(height, least_fence_height) : height;
  const std::vector<double> ys =
      positions_along(work.y, work.h, fits_along(work.h, shortest) ? shortest : fence_layout.title_bar);
  const TitlesInSight titles(config.fences, monitor.name);
  // Compared in order: the largest share of one title hidden (so that no title goes out of sight whole while
  // a spot leaves a part of each), how much the fence is shortened, all title text covered, then the distance
  // to the spot asked for.
  using Cost = std::array<double, 4>;
  std::optional<std::pair<Cost, FencePlace>> best;
  for (const double x : xs) {
    for (const double y : ys) {
      const double fitted = height_above_dock(dock.band, y, height);
      const TitleCover cover = titles.cover({x, y}, fence_width, fitted);
      const double shortened = height - fitted;
      // Without an origin the column order decides, so the first spot that covers no title and keeps the
      // fence whole is the answer.
      if (!near && cover.covered_area == 0 && shortened == 0) return {{x, y}, fitted};
      const Cost cost{cover.largest_hidden_share, shortened, cover.covered_area,
                      near ? std::hypot(x - near->x, y - near->y) : 0};
      if (!best || cost < best->first) best.emplace(cost, FencePlace{{x, y}, fitted});
    }
  }
  return best->second;
}

}  // namespace

double fence_height(std::size_t item_count, std::uint32_t icon_size) {
  const FenceLayout& layout = fence_layout;
  const double icon = icon_size == 0 ? layout.default_icon_size : icon_size;
  // As many columns as the grid's width holds at their least width, gaps between them.
  const double grid_width = fence_width - 2 * layout.grid_padding_x;
  const double columns =
      std::max(1.0, std::floor((grid_width + layout.grid_gap) / (icon + layout.column_extra + layout.grid_gap)));
  const double rows = std::max(1.0, std::ceil(static_cast<double>(item_count) / columns));
  const double item = layout.item_padding_top + icon + layout.icon_label_gap + layout.label_lines * layout.label_line +
                      layout.item_padding_bottom;
  const double grid = 2 * layout.grid_padding_y + rows * item + (rows - 1) * layout.grid_gap;
  return std::clamp(layout.title_bar + grid, least_fence_height, 420.0);
}

std::uint32_t icon_size_of(const config::Fence& fence, const config::Settings& settings) {
  const std::uint32_t own = fence.style.icon_size.value_or(0);
  return own != 0 ? own : settings.icon_size;
}

DockSpace dock_space(const config::Settings& settings, const std::vector<MonitorInfo>& monitors,
                     const MonitorInfo& monitor) {
  const auto named = std::find_if(monitors.begin(), monitors.end(),
                                  [&](const MonitorInfo& m) { return m.name == settings.dock_monitor; });
  const MonitorInfo* dock = named != monitors.end() ? &*named : primary_monitor(monitors);
  if (dock == nullptr || dock->name != monitor.name) return {};
  const WorkArea& work = monitor.work;
  // A work area lower than the reserve is the dock's whole.
  const double reserve = std::clamp(dock_reserve(settings, work.w, work.h), 0.0, work.h);
  return {WorkArea{work.x + running_strip_inset, work.y, running_strip_width, work.h},
          WorkArea{work.x, work.y + work.h - reserve, work.w, reserve}};
}

FencePlace place_new_fence(const config::Config& config, const MonitorInfo& monitor, const DockSpace& dock,
                           double height, std::optional<FencePoint> origin) {
  const auto obstacles = obstacles_on(config, monitor, dock);
  const WorkArea room = room_above_dock(monitor, dock);
  // Searched for as tall as the room below the column scan's first row allows.
  const double tallest = height_above_dock(dock.band, room.y + column_start, height);
  const auto free = origin ? ring_search(obstacles, room, tallest, *origin) : column_scan(obstacles, room, tallest);
  if (free) return {*free, tallest};
  std::optional<FencePoint> centred;
  if (origin) centred = FencePoint{origin->x - fence_width / 2, origin->y - tallest / 2};
  return least_covering_spot(config, monitor, dock, tallest, centred);
}

}  // namespace orivane::scanner
