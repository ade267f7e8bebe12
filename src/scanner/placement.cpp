#include "scanner/placement.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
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
constexpr double column_start = 24;
constexpr double column_step = 12;

struct Box {
  double x, y, w, h;
  bool overlaps(const Box& o) const { return x + w > o.x && x < o.x + o.w && y + h > o.y && y < o.y + o.h; }
};

Box grown(const WorkArea& area) { return {area.x - margin, area.y - margin, area.w + 2 * margin, area.h + 2 * margin}; }

Box fence_obstacle(double x, double y, double w, double h, bool collapsed) {
  return {x - margin, y - margin, w + 2 * margin, collapsed ? collapsed_obstacle_height : h + 2 * margin};
}

// The part of the work area fences are placed in: above the dock's band, which spans the area's width.
WorkArea room_above_dock(const MonitorInfo& monitor, const DockSpace& dock) {
  WorkArea room = monitor.work;
  if (dock.band) room.h = dock.band->y - room.y;
  return room;
}

// What stands on the monitor: the running-apps strip and the widgets, which nothing may cover, then the fences.
struct Surroundings {
  std::string monitor;
  std::vector<Box> kept_clear;
  // Grown by the margin, those of the kept-clear things first.
  std::vector<Box> obstacles;
  // The monitor's fences as drawn, for what a spot that is not free would hide.
  std::vector<config::Fence> fences;

  void add(const FencePlace& place) {
    obstacles.push_back(fence_obstacle(place.at.x, place.at.y, fence_width, place.height, place.collapsed));
    config::Fence fence;
    fence.monitor = monitor;
    fence.x = place.at.x;
    fence.y = place.at.y;
    fence.w = fence_width;
    fence.h = place.height;
    fence.collapsed = place.collapsed;
    fences.push_back(std::move(fence));
  }
};

Surroundings surroundings_on(const config::Config& config, const MonitorInfo& monitor, const DockSpace& dock) {
  Surroundings found{monitor.name, {}, {}, {}};
  if (dock.running_strip) found.kept_clear.push_back(grown(*dock.running_strip));
  for (const auto& widget : config.widgets) {
    if (widget.monitor != monitor.name) continue;
    found.kept_clear.push_back({widget.x - margin, widget.y - margin, widget_obstacle_width, widget_obstacle_height});
  }
  found.obstacles = found.kept_clear;
  for (const auto& fence : config.fences) {
    if (fence.monitor != monitor.name) continue;
    found.obstacles.push_back(fence_obstacle(fence.x, fence.y, fence.w, fence.h, fence.collapsed));
    found.fences.push_back(fence);
  }
  return found;
}

// The first obstacle a fence at (x, y) would overlap, or null; touching edges do not collide.
const Box* first_collision(const std::vector<Box>& obstacles, double x, double y, double height) {
  const Box spot{x, y, fence_width, height};
  const auto found = std::find_if(obstacles.begin(), obstacles.end(), [&](const Box& o) { return spot.overlaps(o); });
  return found == obstacles.end() ? nullptr : &*found;
}

bool is_free(const std::vector<Box>& obstacles, double x, double y, double height) {
  return first_collision(obstacles, x, y, height) == nullptr;
}

// Where a fence of `height` may stand free in `room`, or none.
using SpotFinder =
    std::function<std::optional<FencePoint>(const std::vector<Box>& obstacles, const WorkArea& room, double height)>;

std::optional<FencePoint> column_scan(const std::vector<Box>& obstacles, const WorkArea& room, double height) {
  const double right = room.x + room.w - margin;
  const double bottom = room.y + room.h - margin;
  for (double x = room.x + column_start; x + fence_width <= right; x += column_step) {
    for (double y = room.y + column_start; y + height <= bottom;) {
      const Box* hit = first_collision(obstacles, x, y, height);
      if (hit == nullptr) return {{x, y}};
      // Lower spots of this column overlap the same obstacle until its bottom edge, so the next one tried is right
      // there: fences stacked down a column stand exactly a margin apart, wasting no room to the steps.
      y = std::max(y + column_step, hit->y + hit->h);
    }
  }
  return std::nullopt;
}

// The free spot nearest to a fence centred on `origin` (clamped into the room); the first of equally near ones,
// left to right and top to bottom. Across, a fence stands in one of the column scan's columns (from
// `first_column`, a fence and a margin apart) or against an obstacle or the room's bound, so that fences asked for
// anywhere leave no sliver too narrow for another; down, at the start or against an obstacle or the bound, which
// is where the nearest spot lies.
std::optional<FencePoint> nearest_free(const std::vector<Box>& obstacles, const WorkArea& room, double height,
                                       FencePoint origin, double first_column) {
  const double min_x = room.x + margin;
  const double max_x = room.x + room.w - fence_width - margin;
  const double min_y = room.y + margin;
  const double max_y = room.y + room.h - height - margin;
  if (max_x < min_x || max_y < min_y) return std::nullopt;
  const double start_x = std::clamp(origin.x - fence_width / 2, min_x, max_x);
  const double start_y = std::clamp(origin.y - height / 2, min_y, max_y);
  std::vector<double> xs{min_x, max_x};
  for (double x = first_column; x <= max_x; x += fence_width + margin) xs.push_back(x);
  std::vector<double> ys{start_y, min_y, max_y};
  for (const Box& o : obstacles) {
    xs.insert(xs.end(), {o.x - fence_width, o.x + o.w});
    ys.insert(ys.end(), {o.y - height, o.y + o.h});
  }
  const auto within = [](std::vector<double>& values, double least, double most) {
    std::erase_if(values, [&](double v) { return v < least || v > most; });
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
  };
  within(xs, min_x, max_x);
  within(ys, min_y, max_y);
  std::optional<std::pair<double, FencePoint>> nearest;
  for (const double x : xs) {
    for (const double y : ys) {
      const double distance = std::hypot(x - start_x, y - start_y);
      if (nearest && distance >= nearest->first) continue;
      if (is_free(obstacles, x, y, height)) nearest.emplace(distance, FencePoint{x, y});
    }
  }
  if (!nearest) return std::nullopt;
  return nearest->second;
}

// A new fence's height with its top edge at `y`: on the dock's monitor no taller than the room down to the
// dock's band allows, with the margin, but not below the least height; elsewhere as asked.
double height_above_dock(const std::optional<WorkArea>& band, double y, double height) {
  if (!band) return height;
  return std::min(height, std::max(least_fence_height, band->y - margin - y));
}

// The fences placed free, the open ones no taller than `cap` and those from `open_count` on rolled up; none when
// one of them finds no free spot.
std::optional<std::vector<FencePlace>> free_layout(std::vector<Box> obstacles, const WorkArea& room,
                                                   const std::vector<FenceRequest>& wanted, std::size_t open_count,
                                                   double cap, const SpotFinder& find) {
  std::vector<FencePlace> places;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const bool rolled_up = wanted[i].collapsed || i >= open_count;
    const double height = rolled_up ? wanted[i].height : std::min(wanted[i].height, std::max(cap, wanted[i].shortest));
    const auto spot = find(obstacles, room, rolled_up ? fence_layout.title_bar : height);
    if (!spot) return std::nullopt;
    places.push_back({*spot, height, rolled_up});
    obstacles.push_back(fence_obstacle(spot->x, spot->y, fence_width, height, rolled_up));
  }
  return places;
}

// The heights the open fences may be cut to, tallest first: from the tallest asked down to the least height.
std::vector<double> caps_for(const std::vector<FenceRequest>& wanted) {
  double tallest = 0;
  for (const FenceRequest& request : wanted) tallest = std::max(tallest, request.height);
  std::vector<double> caps{tallest};
  for (double cap = tallest - column_step; cap > least_fence_height; cap -= column_step) caps.push_back(cap);
  if (tallest > least_fence_height) caps.push_back(least_fence_height);
  return caps;
}

// Every fence free, as tall as the room lets them all be, as few rolled up as lets the others stand open.
std::optional<std::vector<FencePlace>> fitted_layout(const std::vector<Box>& obstacles, const WorkArea& room,
                                                     const std::vector<FenceRequest>& wanted, const SpotFinder& find) {
  const std::vector<double> caps = caps_for(wanted);
  for (std::size_t open = wanted.size() + 1; open-- > 0;) {
    const auto at_cap = [&](std::size_t index) {
      return free_layout(obstacles, room, wanted, open, caps[index], find);
    };
    auto shortest = at_cap(caps.size() - 1);
    if (!shortest) continue;
    // Shorter fences leave more room, so the tallest cap that still fits is found by halving: caps[fits] fits,
    // caps[too_tall] (or none above the list's start) does not.
    std::size_t fits = caps.size() - 1;
    std::ptrdiff_t too_tall = -1;
    std::optional<std::vector<FencePlace>> best = std::move(shortest);
    while (static_cast<std::ptrdiff_t>(fits) - too_tall > 1) {
      const std::size_t middle = static_cast<std::size_t>((static_cast<std::ptrdiff_t>(fits) + too_tall) / 2);
      if (auto tried = at_cap(middle)) {
        fits = middle;
        best = std::move(tried);
      } else {
        too_tall = static_cast<std::ptrdiff_t>(middle);
      }
    }
    return best;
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

// A spot where a fence is not free, and whether it stands there open and hides nothing all the same (the
// margins are what it lacks).
struct CoveringSpot {
  FencePlace place;
  bool as_good_as_free = false;
};

// Where no spot is free: the one that hides the least (see the header).
CoveringSpot least_covering_spot(const Surroundings& around, const MonitorInfo& monitor, const DockSpace& dock,
                                 const FenceRequest& wanted, std::optional<FencePoint> near) {
  const WorkArea room = room_above_dock(monitor, dock);
  const std::vector<double> xs = positions_along(room.x, room.w, fence_width);
  const std::vector<double> ys = positions_along(room.y, room.h, fence_layout.title_bar);
  const TitlesInSight fences_under(around.fences, monitor.name);
  // Compared in order: over a widget or the strip, the largest share of one title hidden, the area of other
  // fences covered, rolled up, how much the fence is shortened, then the distance to the spot asked for.
  using Cost = std::array<double, 6>;
  std::optional<std::pair<Cost, FencePlace>> best;
  for (const double x : xs) {
    for (const double y : ys) {
      for (const bool rolled_up : {false, true}) {
        if (wanted.collapsed && !rolled_up) continue;
        const double height = rolled_up ? wanted.height : height_above_dock(dock.band, y, wanted.height);
        const Box drawn{x, y, fence_width, rolled_up ? fence_layout.title_bar : height};
        if (!rolled_up && drawn.y + drawn.h > room.y + room.h) continue;
        const bool over_kept_clear = std::any_of(around.kept_clear.begin(), around.kept_clear.end(),
                                                 [&](const Box& b) { return drawn.overlaps(b); });
        const TitleCover cover = fences_under.cover({x, y}, drawn.w, drawn.h);
        const Cost cost{over_kept_clear ? 1.0 : 0.0, cover.largest_hidden_share,
                        cover.covered_area,          rolled_up && !wanted.collapsed ? 1.0 : 0.0,
                        wanted.height - height,      near ? std::hypot(x - near->x, y - near->y) : 0};
        const FencePlace place{{x, y}, height, rolled_up};
        // Without an origin the column order decides, so the first spot that hides nothing is the answer.
        if (!near && cost == Cost{}) return {place, true};
        if (!best || cost < best->first) best.emplace(cost, place);
      }
    }
  }
  const Cost& cost = best->first;
  return {best->second, cost[0] == 0 && cost[1] == 0 && cost[2] == 0 && cost[3] == 0};
}

// Where the margins leave no free spot, a rolled-up fence's title bar may stand this close to other fences.
constexpr double close_gap = 4;

// The obstacles for a title bar that may stand close: the kept-clear things as before, the fences as drawn.
std::vector<Box> close_obstacles(const Surroundings& around) {
  std::vector<Box> boxes = around.kept_clear;
  for (const config::Fence& fence : around.fences) {
    const double shown = fence.collapsed ? fence_layout.title_bar : fence.h;
    boxes.push_back({fence.x - close_gap, fence.y - close_gap, fence.w + 2 * close_gap, shown + 2 * close_gap});
  }
  return boxes;
}

std::vector<FencePlace> place_fences(const config::Config& config, const MonitorInfo& monitor, const DockSpace& dock,
                                     std::vector<FenceRequest> wanted, const SpotFinder& find,
                                     std::optional<FencePoint> near) {
  Surroundings around = surroundings_on(config, monitor, dock);
  const WorkArea room = room_above_dock(monitor, dock);
  // Searched for as tall as the room below the column scan's first row allows.
  for (FenceRequest& request : wanted)
    request.height = height_above_dock(dock.band, room.y + column_start, request.height);
  // Asked for at a point, a fence opens as tall as asked or stands rolled up before it is shortened: a shortened one
  // takes the room that the titles of the fences added after it need.
  if (near) {
    for (const std::size_t open : {wanted.size(), std::size_t{0}}) {
      if (auto all = free_layout(around.obstacles, room, wanted, open, caps_for(wanted).front(), find))
        return *std::move(all);
    }
  }
  if (auto all = fitted_layout(around.obstacles, room, wanted, find)) return *std::move(all);
  // More than the room holds even rolled up: each in turn free where it can be, else (in an area too narrow for a
  // fence and its margins) open where it hides nothing, else rolled up close to other fences and up to the work
  // area's sides and top, else where it hides the least.
  const WorkArea up_to_edges{room.x - margin, room.y - margin, room.w + 2 * margin, room.h + margin};
  const bool too_narrow = !fits_along(room.w, fence_width);
  std::vector<FencePlace> places;
  for (const FenceRequest& request : wanted) {
    if (const auto free = fitted_layout(around.obstacles, room, {request}, find)) {
      places.push_back(free->front());
    } else if (const CoveringSpot least = least_covering_spot(around, monitor, dock, request, near);
               least.as_good_as_free && too_narrow) {
      places.push_back(least.place);
    } else if (const auto close = find(close_obstacles(around), up_to_edges, fence_layout.title_bar)) {
      places.push_back({*close, request.height, true});
    } else {
      places.push_back(least.place);
    }
    around.add(places.back());
  }
  return places;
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

double first_row_height(std::uint32_t icon_size) { return fence_height(1, icon_size); }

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

std::vector<FencePlace> place_new_fences(const config::Config& config, const MonitorInfo& monitor,
                                         const DockSpace& dock, const std::vector<FenceRequest>& requests) {
  return place_fences(
      config, monitor, dock, requests,
      [](const std::vector<Box>& obstacles, const WorkArea& room, double height) {
        return column_scan(obstacles, room, height);
      },
      std::nullopt);
}

FencePlace place_new_fence(const config::Config& config, const MonitorInfo& monitor, const DockSpace& dock,
                           double height, std::optional<FencePoint> origin) {
  if (!origin) return place_new_fences(config, monitor, dock, {{height}}).front();
  const WorkArea room = room_above_dock(monitor, dock);
  // The column scan's first column on this monitor, right of the running-apps strip.
  double first_column = room.x + column_start;
  if (dock.running_strip) {
    const Box strip = grown(*dock.running_strip);
    while (first_column < strip.x + strip.w && first_column + fence_width > strip.x) first_column += column_step;
  }
  const auto near = [&](const std::vector<Box>& obstacles, const WorkArea& searched_room, double searched) {
    return nearest_free(obstacles, searched_room, searched, *origin, first_column);
  };
  const double tallest = height_above_dock(dock.band, room.y + column_start, height);
  return place_fences(config, monitor, dock, {{height}}, near,
                      FencePoint{origin->x - fence_width / 2, origin->y - tallest / 2})
      .front();
}

}  // namespace orivane::scanner
