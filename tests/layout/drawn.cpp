/*
 * Turns a World into one Scene per monitor and answers questions of geometry about the boxes in
 * it. drawn_scenes first sets each monitor's band, strip and card, then adds the shown fences in
 * their configured order. The row functions share one item height and one column count, so the
 * heights and rows they give agree. The two searches for free room try a finite list of positions
 * instead of scanning the area. Nothing is kept between calls, but a Scene points into its World,
 * which must outlive it with its monitors and fences unmoved.
 */
#include "drawn.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "scanner/dock_reserve.hpp"
#include "scanner/fence_layout.hpp"
#include "scanner/placement.hpp"

namespace orivane::layout_test {
namespace {

// Half a pixel: positions come back from the pages rounded, and sums of scaled sizes carry their errors.
constexpr double slack = 0.5;

// The status card as the page sizes and keeps it in its work area: as high as the program's number says, which is
// the page's, and no higher than half the work area above the dock's band.
constexpr double card_margin = 12;
constexpr double card_height = scanner::status_card_layout.height;

Box box_of(const scanner::WorkArea& area) { return {area.x, area.y, area.w, area.h}; }

// A name that matches no monitor falls back to the primary one. Callers need a pointer into
// `monitors` itself, as they compare addresses and work out an index from it.
const scanner::MonitorInfo* named_or_primary(const std::vector<scanner::MonitorInfo>& monitors,
                                             const std::string& name) {
  const auto named = std::find_if(monitors.begin(), monitors.end(), [&](const auto& m) { return m.name == name; });
  return named != monitors.end() ? &*named : scanner::primary_monitor(monitors);
}

Box card_box(const config::Widget& card, const Box& work, double dock_reserve) {
  const double width = std::min(320.0, std::max(180.0, work.w - 24));
  // The floor of 100 wins over the half: a work area 200 high without a dock gives (200 - 24) / 2
  // = 88, and the card is 100.
  const double height = std::max(100.0, std::min(card_height, (work.h - dock_reserve - 24) / 2));
  // The outer max wins when the card does not fit, so its left edge stays in view and its right
  // edge runs over; the same holds for the top below.
  const double x = std::max(work.x + card_margin, std::min(work.right() - width - card_margin, card.x));
  const double y =
      std::max(work.y + card_margin, std::min(work.bottom() - dock_reserve - height - card_margin, card.y));
  return {x, y, width, height};
}

// Counts the full number of label lines however short the label is, so all rows are equally high.
double item_height(double icon) {
  const auto& l = scanner::fence_layout;
  return l.item_padding_top + icon + l.icon_label_gap + l.label_lines * l.label_line + l.item_padding_bottom;
}

// Columns have one gap fewer than their number, so one gap is added to the grid before dividing:
// with columns of 90 and gaps of 10, a grid of 290 gives 300 / 100 = 3. The minimum of one also
// keeps rows_in from dividing by zero.
int columns_in(double fence_w, double icon) {
  const auto& l = scanner::fence_layout;
  const double grid = fence_w - 2 * l.grid_padding_x;
  return std::max(1, static_cast<int>(std::floor((grid + l.grid_gap) / (icon + l.column_extra + l.grid_gap))));
}

}  // namespace

// The shared length is negative when the boxes stand apart, and it must pass the slack on both
// axes: boxes that share a long edge but only 0.4 pixels of width do not overlap.
bool Box::overlaps(const Box& o) const {
  return std::min(right(), o.right()) - std::max(x, o.x) > slack &&
         std::min(bottom(), o.bottom()) - std::max(y, o.y) > slack;
}

bool Box::inside(const Box& o) const {
  return x >= o.x - slack && y >= o.y - slack && right() <= o.right() + slack && bottom() <= o.bottom() + slack;
}

std::string text(const Box& box) {
  const auto n = [](double v) {
    std::array<char, 32> digits{};
    // to_chars ignores the locale, so the decimal mark is a point everywhere.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed, 1).ptr;
    return std::string(digits.data(), end);
  };
  return "{" + n(box.x) + ", " + n(box.y) + ", " + n(box.w) + " x " + n(box.h) + "}";
}

// On each axis at most one difference is positive, and zero stands when the point lies between the
// edges. For a box 100 to 400 across, a point level with it at 500 is 100 away.
double distance_to(const Box& box, scanner::FencePoint point) {
  const double dx = std::max({box.x - point.x, 0.0, point.x - box.right()});
  const double dy = std::max({box.y - point.y, 0.0, point.y - box.bottom()});
  return std::hypot(dx, dy);
}

std::vector<Scene> drawn_scenes(const World& world) {
  const auto& config = world.config;
  const auto& monitors = world.monitors;
  std::vector<Scene> scenes;
  const scanner::MonitorInfo* dock = named_or_primary(monitors, config.settings.dock_monitor.value_or(""));
  for (const auto& monitor : monitors) {
    Scene scene;
    scene.monitor = &monitor;
    scene.work = box_of(monitor.work);
    scene.room = scene.work;
    double reserve = 0;
    if (dock == &monitor) {
      // Held to the work area's height, so that the room left above the band cannot become
      // negative.
      reserve = std::clamp(scanner::dock_reserve(config.settings, monitor.work.w, monitor.work.h), 0.0, monitor.work.h);
      scene.band = Box{scene.work.x, scene.work.bottom() - reserve, scene.work.w, reserve};
      scene.strip =
          Box{scene.work.x + scanner::running_strip_inset, scene.work.y, scanner::running_strip_width, scene.work.h};
      // Only the band is taken out of the room. The strip and the card stay inside it, and
      // searches must be given them as obstacles.
      scene.room.h -= reserve;
    }
    if (config.settings.show_desktop_status) {
      // Only the first status widget counts.
      const auto card = std::find_if(config.widgets.begin(), config.widgets.end(),
                                     [](const auto& w) { return w.kind == config::status_widget_kind; });
      if (card != config.widgets.end() && named_or_primary(monitors, card->monitor) == &monitor)
        scene.card = card_box(*card, scene.work, reserve);
    }
    scenes.push_back(std::move(scene));
  }
  // Band, strip and card remain in the scenes when the fences are switched off.
  if (!config.fences_visible) return scenes;
  for (const auto& fence : config.fences) {
    if (fence.hidden) continue;
    const scanner::MonitorInfo* monitor = named_or_primary(monitors, fence.monitor);
    // Scenes were added in the order of the monitors, so a monitor's index is also its scene's.
    Scene& scene = scenes[static_cast<std::size_t>(monitor - monitors.data())];
    // The fence's own size comes first, then the setting, then the default; zero counts as not
    // set.
    const double own = fence.style.icon_size.value_or(0);
    const double icon = own != 0                         ? own
                        : config.settings.icon_size != 0 ? config.settings.icon_size
                                                         : scanner::fence_layout.default_icon_size;
    const double shown = fence.collapsed ? scanner::fence_layout.title_bar : fence.h;
    // The box is taken as configured, without moving it into the work area, so that a misplaced
    // fence can be seen.
    scene.fences.push_back({&fence, {fence.x, fence.y, fence.w, shown}, !fence.collapsed, icon});
  }
  return scenes;
}

Rows rows_in(double fence_w, double fence_h, std::size_t items, double icon) {
  const auto& l = scanner::fence_layout;
  const int columns = columns_in(fence_w, icon);
  Rows rows;
  // Rounds up: 13 items in 3 columns give (13 + 2) / 3 = 5 rows, and no items give none.
  rows.total = static_cast<int>((items + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
  const double row = item_height(icon);
  const double grid = fence_h - l.title_bar;
  const double content = 2 * l.grid_padding_y + rows.total * row + std::max(0, rows.total - 1) * l.grid_gap;
  // Hiding no more than the blank under the last labels, the grid shows no fade and every label whole.
  if (content <= grid + l.grid_padding_y + l.item_padding_bottom + exact) {
    rows.whole = rows.total;
    return rows;
  }
  const double seen = grid - l.scroll_fade;
  // Tests whether one more row would end above the fade. With rows of 80, gaps and padding of 10
  // and 185 in view, the rows end at 90, 180 and 270, so two are whole.
  while (rows.whole < rows.total && l.grid_padding_y + (rows.whole + 1) * row + rows.whole * l.grid_gap <= seen + exact)
    ++rows.whole;
  return rows;
}

double least_open_height(std::size_t items, double icon) {
  const auto& l = scanner::fence_layout;
  const double one_row = l.title_bar + 2 * l.grid_padding_y + item_height(icon);
  // Columns are counted at the standard width, not at the fence's own. More items than fit one row
  // mean scrolling, and the height below then leaves just the padding and one row above the fade.
  if (items <= static_cast<std::size_t>(columns_in(scanner::fence_width, icon))) return one_row;
  return l.title_bar + l.grid_padding_y + item_height(icon) + l.scroll_fade;
}

std::optional<Box> tallest_free(const std::vector<Box>& obstacles, const Box& room, double width, double gap) {
  const double least_x = room.x + gap;
  const double most_x = room.right() - gap - width;
  const double top = room.y + gap;
  const double floor = room.bottom() - gap;
  if (most_x < least_x || floor <= top) return std::nullopt;
  // A free box slides left until it meets an obstacle's margin or the room's, so those are the places to try.
  std::vector<double> xs{least_x};
  for (const Box& o : obstacles) {
    if (o.right() + gap >= least_x && o.right() + gap <= most_x) xs.push_back(o.right() + gap);
  }
  std::optional<Box> best;
  std::vector<std::pair<double, double>> blocked;
  for (const double x : xs) {
    blocked.clear();
    for (const Box& o : obstacles) {
      // Touching does not block, or an obstacle would rule out the very position taken from its
      // own right margin.
      if (o.x - gap < x + width - exact && o.right() + gap > x + exact)
        blocked.emplace_back(o.y - gap, o.bottom() + gap);
    }
    std::sort(blocked.begin(), blocked.end());
    double free_from = top;
    const auto consider = [&](double until) {
      // Strictly taller only, so the first position found wins a tie.
      if (until - free_from > (best ? best->h : 0)) best = Box{x, free_from, width, until - free_from};
    };
    for (const auto& [from, to] : blocked) {
      if (from > free_from) consider(std::min(from, floor));
      // A span may lie inside an earlier, longer one: after 100 to 400, the span 150 to 200 must
      // not bring the free start back to 200.
      free_from = std::max(free_from, to);
      if (free_from >= floor) break;
    }
    if (free_from < floor) consider(floor);
  }
  return best;
}

std::optional<Box> nearest_free(const std::vector<Box>& obstacles, const Box& room, double w, double h,
                                scanner::FencePoint point, double gap) {
  const double least_x = room.x + gap;
  const double most_x = room.right() - gap - w;
  const double least_y = room.y + gap;
  const double most_y = room.bottom() - gap - h;
  if (most_x < least_x || most_y < least_y) return std::nullopt;
  // On each axis the nearest free box has an edge at the point, or stands against an obstacle's margin or the room's.
  std::vector<double> xs{point.x - w, point.x, least_x, most_x};
  std::vector<double> ys{point.y - h, point.y, least_y, most_y};
  for (const Box& o : obstacles) {
    // Both sides of each obstacle are tried, unlike in tallest_free, since the point may lie on
    // either side.
    xs.insert(xs.end(), {o.x - gap - w, o.right() + gap});
    ys.insert(ys.end(), {o.y - gap - h, o.bottom() + gap});
  }
  std::optional<std::pair<double, Box>> best;
  for (const double x : xs) {
    if (x < least_x - exact || x > most_x + exact) continue;
    for (const double y : ys) {
      if (y < least_y - exact || y > most_y + exact) continue;
      const Box spot{x, y, w, h};
      const double distance = distance_to(spot, point);
      // Skips spots no nearer than the best before the costlier look at every obstacle; ten
      // obstacles already give 24 by 24 spots.
      if (best && distance >= best->first) continue;
      const bool free = std::none_of(obstacles.begin(), obstacles.end(), [&](const Box& o) {
        return std::min(spot.right(), o.right() + gap) - std::max(spot.x, o.x - gap) > exact &&
               std::min(spot.bottom(), o.bottom() + gap) - std::max(spot.y, o.y - gap) > exact;
      });
      if (free) best.emplace(distance, spot);
    }
  }
  if (!best) return std::nullopt;
  return best->second;
}

}  // namespace orivane::layout_test
