#include "scanner/placement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "scanner/covered_titles.hpp"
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

std::vector<Box> obstacles_on(const config::Config& config, const MonitorInfo& monitor,
                              const std::optional<WorkArea>& running_strip) {
  std::vector<Box> boxes;
  if (running_strip) boxes.push_back(grown(*running_strip));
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

// Where nothing is free: the spot that hides the least of the other fences' titles (see the header).
FencePoint least_covering_spot(const config::Config& config, const MonitorInfo& monitor,
                               const std::optional<WorkArea>& running_strip, double height,
                               std::optional<FencePoint> near) {
  const WorkArea& work = monitor.work;
  std::vector<double> xs = positions_along(work.x, work.w, fence_width);
  if (running_strip) {
    const Box strip = grown(*running_strip);
    std::vector<double> clear = xs;
    std::erase_if(clear, [&](double x) { return x + fence_width > strip.x && x < strip.x + strip.w; });
    // A work area too narrow for a fence beside the strip leaves the fence over it.
    if (!clear.empty()) xs = std::move(clear);
  }
  const std::vector<double> ys =
      positions_along(work.y, work.h, fits_along(work.h, height) ? height : fence_layout.title_bar);
  const TitlesInSight titles(config.fences, monitor.name);
  // Compared in order: the largest share of one title hidden (so that no title goes out of sight whole while
  // a spot leaves a part of each), all title text covered, then the distance to the spot asked for.
  using Cost = std::array<double, 3>;
  std::optional<std::pair<Cost, FencePoint>> best;
  for (const double x : xs) {
    for (const double y : ys) {
      const TitleCover cover = titles.cover({x, y}, fence_width, height);
      // Without an origin the column order decides, so the first spot that covers no title is the answer.
      if (!near && cover.covered_area == 0) return {x, y};
      const Cost cost{cover.largest_hidden_share, cover.covered_area, near ? std::hypot(x - near->x, y - near->y) : 0};
      if (!best || cost < best->first) best.emplace(cost, FencePoint{x, y});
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
  return std::clamp(layout.title_bar + grid, 130.0, 420.0);
}

std::uint32_t icon_size_of(const config::Fence& fence, const config::Settings& settings) {
  const std::uint32_t own = fence.style.icon_size.value_or(0);
  return own != 0 ? own : settings.icon_size;
}

std::optional<WorkArea> running_strip_column(const config::Settings& settings, const std::vector<MonitorInfo>& monitors,
                                             const MonitorInfo& monitor) {
  const auto named = std::find_if(monitors.begin(), monitors.end(),
                                  [&](const MonitorInfo& m) { return m.name == settings.dock_monitor; });
  const MonitorInfo* dock = named != monitors.end() ? &*named : primary_monitor(monitors);
  if (dock == nullptr || dock->name != monitor.name) return std::nullopt;
  const WorkArea& work = monitor.work;
  return WorkArea{work.x + running_strip_inset, work.y, running_strip_width, work.h};
}

FencePoint place_new_fence(const config::Config& config, const MonitorInfo& monitor,
                           const std::optional<WorkArea>& running_strip, double height,
                           std::optional<FencePoint> origin) {
  const auto obstacles = obstacles_on(config, monitor, running_strip);
  const auto free =
      origin ? ring_search(obstacles, monitor.work, height, *origin) : column_scan(obstacles, monitor.work, height);
  if (free) return *free;
  std::optional<FencePoint> centred;
  if (origin) centred = FencePoint{origin->x - fence_width / 2, origin->y - height / 2};
  return least_covering_spot(config, monitor, running_strip, height, centred);
}

}  // namespace orivane::scanner
