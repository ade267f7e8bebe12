#include "scanner/placement.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scanner/dock_reserve.hpp"
#include "scanner/fence_layout.hpp"

namespace orivane::scanner {
namespace {

constexpr double margin = fence_margin;
// Heights come back from the pages as JSON numbers; half a pixel is the most a round trip may move them.
constexpr double same_height = 0.5;
// A fence this much shorter than its items need still shows every one of them whole: its grid's bottom padding
// and its last row's own.
constexpr double uncut_slack = fence_layout.grid_padding_y + fence_layout.item_padding_bottom;

// The title bar and the grid of whole rows that show `item_count` items, however tall.
double content_height(std::size_t item_count, std::uint32_t icon_size) {
  const FenceLayout& layout = fence_layout;
  const double icon = icon_size == 0 ? layout.default_icon_size : icon_size;
  // As many columns as the grid's width holds at their least width, gaps between them.
  const double grid_width = fence_width - 2 * layout.grid_padding_x;
  const double columns =
      std::max(1.0, std::floor((grid_width + layout.grid_gap) / (icon + layout.column_extra + layout.grid_gap)));
  const double rows = std::max(1.0, std::ceil(static_cast<double>(item_count) / columns));
  const double item = layout.item_padding_top + icon + layout.icon_label_gap + layout.label_lines * layout.label_line +
                      layout.item_padding_bottom;
  return layout.title_bar + 2 * layout.grid_padding_y + rows * item + (rows - 1) * layout.grid_gap;
}

// The least height at which a fence shows all its items, or, where they never all fit, its full height.
double whole_height(std::size_t item_count, std::uint32_t icon_size) {
  return std::min(fence_height(item_count, icon_size), content_height(item_count, icon_size) - uncut_slack);
}

// Places are sums of fractional logical pixels: boxes that meet within this much only share an edge.
constexpr double rounding = 1e-6;

// Cuts are tried this many pixels apart.
constexpr double cap_step = 4;

// A cut fence grows by at least this much: a fraction of a pixel may show one more row, and growing by so little
// more than nothing still ends.
constexpr double least_growth = 0.25;

struct Box {
  double x, y, w, h;
  bool operator==(const Box&) const = default;
  bool overlaps(const Box& o) const {
    return x + w > o.x + rounding && x + rounding < o.x + o.w && y + h > o.y + rounding && y + rounding < o.y + o.h;
  }
  Box grown(double by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

Box drawn_box(const config::Fence& fence) {
  return {fence.x, fence.y, fence.w, fence.collapsed ? fence_layout.title_bar : fence.h};
}

// Where a fence's box may lie: inside the work area above the dock's band, the margin in from its edges.
struct Bounds {
  double left, top, right, bottom;
};

Bounds bounds_on(const MonitorInfo& monitor, const DockSpace& dock) {
  const WorkArea& work = monitor.work;
  const double floor = dock.band ? dock.band->y : work.y + work.h;
  return {work.x + margin, work.y + margin, work.x + work.w - margin, floor - margin};
}

// Obstacles are grown by the margin, so a box is free where it overlaps none and lies within the bounds.
bool is_free(const std::vector<Box>& obstacles, const Bounds& bounds, const Box& box) {
  if (box.x < bounds.left - rounding || box.y < bounds.top - rounding || box.x + box.w > bounds.right + rounding ||
      box.y + box.h > bounds.bottom + rounding)
    return false;
  return std::none_of(obstacles.begin(), obstacles.end(), [&](const Box& o) { return box.overlaps(o); });
}

void drop_outside(std::vector<double>& values, double least, double most) {
  std::erase_if(values, [&](double v) { return v < least - rounding || v > most + rounding; });
}

void sort_unique(std::vector<double>& values, double least, double most) {
  drop_outside(values, least, most);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The left edges at which a fence's set of horizontal neighbours changes: against the bounds, or just clear of
// an obstacle on either side. Every free spot slides sideways to one of them keeping what lies above and below.
// Unordered, some outside the bounds: the caller adds its own (`more` of them) before it orders and bounds them.
std::vector<double> candidate_xs(const std::vector<Box>& obstacles, const Bounds& bounds, std::size_t more) {
  std::vector<double> xs;
  xs.reserve(2 * obstacles.size() + 2 + more);
  xs.insert(xs.end(), {bounds.left, bounds.right - fence_width});
  for (const Box& o : obstacles) xs.insert(xs.end(), {o.x + o.w, o.x - fence_width});
  return xs;
}

// The obstacles a fence's column at `x` meets.
void column_at(const std::vector<Box>& obstacles, double x, std::vector<const Box*>& column) {
  column.clear();
  for (const Box& o : obstacles) {
    if (o.x < x + fence_width - rounding && x < o.x + o.w - rounding) column.push_back(&o);
  }
}

// Whether a box from `y` down `height` in the column meets none of its obstacles (the bounds are the caller's).
bool column_free(const std::vector<const Box*>& column, double y, double height) {
  return std::none_of(column.begin(), column.end(),
                      [&](const Box* o) { return o->y < y + height - rounding && y < o->y + o->h - rounding; });
}

// The highest top edge at which a box of `height` stands free in the column at `x`; `by_top` holds the obstacles
// in order of their top edges.
std::optional<double> highest_free_y(const std::vector<const Box*>& by_top, const Bounds& bounds, double x,
                                     double height) {
  double y = bounds.top;
  for (const Box* o : by_top) {
    if (o->x >= x + fence_width - rounding || x >= o->x + o->w - rounding || o->y + o->h <= y + rounding) continue;
    if (o->y >= y + height - rounding) break;
    y = o->y + o->h;
  }
  if (y + height > bounds.bottom + rounding) return std::nullopt;
  return y;
}

// The first free spot of the columns from the left, each from the top; `more_xs` are columns to try besides.
std::optional<FencePoint> first_free(const std::vector<Box>& obstacles, const Bounds& bounds, double height,
                                     const std::vector<double>& more_xs = {}) {
  std::vector<const Box*> by_top;
  by_top.reserve(obstacles.size());
  for (const Box& o : obstacles) by_top.push_back(&o);
  std::sort(by_top.begin(), by_top.end(), [](const Box* a, const Box* b) { return a->y < b->y; });
  // The candidates from the left, taken off a heap: the first columns mostly answer, so sorting them all is waste.
  std::vector<double> xs = candidate_xs(obstacles, bounds, more_xs.size());
  xs.insert(xs.end(), more_xs.begin(), more_xs.end());
  drop_outside(xs, bounds.left, bounds.right - fence_width);
  std::make_heap(xs.begin(), xs.end(), std::greater<>());
  std::optional<double> tried;
  while (!xs.empty()) {
    std::pop_heap(xs.begin(), xs.end(), std::greater<>());
    const double x = xs.back();
    xs.pop_back();
    if (tried == x) continue;
    tried = x;
    if (const auto y = highest_free_y(by_top, bounds, x, height)) return FencePoint{x, *y};
  }
  return std::nullopt;
}

// What a spot is measured against: how far the fence's box lies from `point`, then how far its top-left corner
// lies from `corner`.
struct Nearness {
  FencePoint point;
  FencePoint corner;

  // Where the person asked for a fence: its title bar's middle at the point.
  static Nearness asked_at(FencePoint point) {
    return {point, {point.x - fence_width / 2, point.y - fence_layout.title_bar / 2}};
  }
  // Where a fence stood.
  static Nearness stood_at(FencePoint corner) { return {corner, corner}; }

  std::pair<double, double> of(const Box& box) const {
    const double across = std::max({0.0, box.x - point.x, point.x - (box.x + box.w)});
    const double down = std::max({0.0, box.y - point.y, point.y - (box.y + box.h)});
    return {std::hypot(across, down), std::hypot(box.x - corner.x, box.y - corner.y)};
  }
};

// The left edges that put a fence over `nearness`'s point, ending at it, or at its corner, within the bounds.
void add_xs_near(std::vector<double>& xs, const Nearness& nearness, const Bounds& bounds) {
  for (const double x : {nearness.corner.x, nearness.point.x, nearness.point.x - fence_width})
    xs.push_back(std::clamp(x, bounds.left, std::max(bounds.left, bounds.right - fence_width)));
}

// The free spot nearest as `nearness` measures: one holding the point where free, else against the bounds or an
// obstacle.
std::optional<FencePoint> nearest_free(const std::vector<Box>& obstacles, const Bounds& bounds, double height,
                                       const Nearness& nearness) {
  std::vector<double> xs = candidate_xs(obstacles, bounds, 3);
  add_xs_near(xs, nearness, bounds);
  std::vector<double> ys;
  ys.reserve(2 * obstacles.size() + 5);
  ys.insert(ys.end(), {bounds.top, bounds.bottom - height});
  for (const double y : {nearness.corner.y, nearness.point.y, nearness.point.y - height})
    ys.push_back(std::clamp(y, bounds.top, std::max(bounds.top, bounds.bottom - height)));
  for (const Box& o : obstacles) ys.insert(ys.end(), {o.y + o.h, o.y - height});
  sort_unique(xs, bounds.left, bounds.right - fence_width);
  sort_unique(ys, bounds.top, bounds.bottom - height);
  std::optional<std::pair<std::pair<double, double>, FencePoint>> nearest;
  std::vector<const Box*> column;
  for (const double x : xs) {
    bool column_known = false;  // most columns hold no spot nearer than one found: their obstacles are not needed
    for (const double y : ys) {
      const auto cost = nearness.of({x, y, fence_width, height});
      if (nearest && cost >= nearest->first) continue;
      if (!column_known) column_at(obstacles, x, column);
      column_known = true;
      if (column_free(column, y, height)) nearest.emplace(cost, FencePoint{x, y});
    }
  }
  if (!nearest) return std::nullopt;
  return nearest->second;
}

// The spot that holds the tallest open fence, from `least` up to `most`; of equals, the nearest as `nearness` measures.
struct TallSpot {
  FencePoint at;
  double height = 0;
};
std::optional<TallSpot> tallest_free(const std::vector<Box>& obstacles, const Bounds& bounds, double least, double most,
                                     const Nearness& nearness) {
  std::vector<double> xs = candidate_xs(obstacles, bounds, 3);
  add_xs_near(xs, nearness, bounds);
  // Below what is there, or as tall as it may be and just above it.
  std::vector<double> ys;
  ys.reserve(2 * obstacles.size() + 5);
  ys.insert(ys.end(), {bounds.top, bounds.bottom - most});
  for (const Box& o : obstacles) ys.insert(ys.end(), {o.y + o.h, o.y - most});
  for (const double y : {nearness.corner.y, nearness.point.y, nearness.point.y - most})
    ys.push_back(std::clamp(y, bounds.top, std::max(bounds.top, bounds.bottom - least)));
  sort_unique(xs, bounds.left, bounds.right - fence_width);
  sort_unique(ys, bounds.top, bounds.bottom - least);
  std::optional<std::pair<TallSpot, std::pair<double, double>>> best;
  std::vector<const Box*> column;
  for (const double x : xs) {
    column_at(obstacles, x, column);
    for (const double y : ys) {
      if (!column_free(column, y, least)) continue;
      double below = bounds.bottom;
      for (const Box* o : column) {
        if (o->y >= y - rounding) below = std::min(below, o->y);
      }
      const double height = std::min(most, below - y);
      const auto distance = nearness.of({x, y, fence_width, height});
      // Of equal heights the nearest; a fraction of a pixel taller is taller, as it may show one more row.
      if (!best || height > best->first.height + rounding ||
          (height > best->first.height - rounding && distance < best->second)) {
        best.emplace(TallSpot{{x, y}, height}, distance);
      }
    }
  }
  if (!best) return std::nullopt;
  return best->first;
}

// One program fence as the layout sees it.
struct Wanted {
  std::size_t index = 0;  // in the fence list
  double height = 0;      // that shows all its items
  double shortest = 0;    // that shows its first row
  double whole = 0;       // the least that shows all it can
  std::size_t items = 0;
  FencePoint home;                     // where it goes back to when that place is free
  std::optional<FencePoint> asked_at;  // a new fence asked for at a point
  bool added = false;
  // Rolled up by the person before a full organise made it the program's: it stays rolled up.
  bool rolled_by_person = false;
};

struct Slot {
  FencePoint at;
  double height = 0;
  bool rolled_up = false;
  Box drawn() const { return {at.x, at.y, fence_width, rolled_up ? fence_layout.title_bar : height}; }
};

// Open, and shorter than what shows all it can: a fence that scrolls by design at its tallest is not cut by a
// fraction of a pixel less, which shows the same rows; one a fraction short of showing all its items is, as the page
// then fades its last row out.
bool is_cut(const Slot& slot, const Wanted& wanted) {
  return !slot.rolled_up && slot.height < wanted.whole - rounding && slot.height < wanted.height - same_height;
}

// Where no spot is free even for a title bar, a rolled-up fence's bar may stand this close to what is drawn.
constexpr double close_gap = 4;
// A title bar's text and buttons, 24 px high, stand in its middle: this much at its top and bottom ends hides
// neither.
constexpr double bar_end = (fence_layout.title_bar - 24) / 2;

// How much worse hiding the strip or a widget is than hiding as much of a fence.
constexpr double kept_clear_weight = 1e6;

// How close a rolled-up bar may come where no spot is free even for its title bar, each tried in turn: a few
// pixels clear of everything drawn; over the top or bottom ends of other rolled-up bars at most (never a title's
// text or buttons), never over an open fence or a kept-clear thing; where it hides the least.
enum class Packing { clear, over_ends, least_hidden };

// Which rolled-up bars may pack closer while fences are laid out together: none, or the empty fences', before any
// fence with items gives something up.
enum class Packed { none, empty };

// What is drawn of fences, open ones and rolled-up bars apart.
struct Drawn {
  std::vector<Box> open;
  std::vector<Box> bars;
};

double overlap_area(const Box& a, const Box& b) {
  const double across = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double down = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return across > 0 && down > 0 ? across * down : 0;
}

// The whole work area above the dock's band, for bars where no spot is left even at the margins.
Bounds edge_to_edge(const MonitorInfo& monitor, const DockSpace& dock) {
  const WorkArea& work = monitor.work;
  const double floor = dock.band ? dock.band->y : work.y + work.h;
  return {work.x, work.y, std::max(work.x + work.w, work.x + fence_width),
          std::max(floor, work.y + fence_layout.title_bar)};
}

// Where a rolled-up fence goes, packed so, `inside` the bounds: nearest to `nearness`, else the first in column order;
// none where nothing is allowed.
std::optional<FencePoint> past_full(const std::vector<Box>& kept_clear, const std::vector<Box>& open,
                                    const std::vector<Box>& bars, const Bounds& inside,
                                    const std::optional<Nearness>& nearness, Packing packing) {
  const auto bands = [&](const Box& bar) { return Box{bar.x, bar.y + bar_end, bar.w, bar.h - 2 * bar_end}; };
  if (!nearness && packing != Packing::least_hidden) {
    // In column order what a bar may not touch is all that counts: the columns' first free spots.
    const double gap = packing == Packing::clear ? close_gap : 0;
    std::vector<Box> blocking;
    // In line with what stands there, so that bars stack in columns.
    std::vector<double> lined_up;
    for (const std::vector<Box>* boxes : {&kept_clear, &open}) {
      for (const Box& box : *boxes) blocking.push_back(box.grown(gap));
    }
    for (const Box& bar : bars) blocking.push_back(packing == Packing::clear ? bar.grown(gap) : bands(bar));
    for (const std::vector<Box>* boxes : {&kept_clear, &open, &bars}) {
      for (const Box& box : *boxes) lined_up.push_back(box.x);
    }
    return first_free(blocking, inside, fence_layout.title_bar, lined_up);
  }
  const std::size_t drawn = kept_clear.size() + open.size() + bars.size();
  std::vector<double> xs;
  std::vector<double> ys;
  xs.reserve(3 * drawn + 5);
  ys.reserve(4 * drawn + 5);
  xs.insert(xs.end(), {inside.left, inside.right - fence_width});
  ys.insert(ys.end(), {inside.top, inside.bottom - fence_layout.title_bar});
  for (const std::vector<Box>* boxes : {&kept_clear, &open, &bars}) {
    for (const Box& box : *boxes) {
      xs.insert(xs.end(), {box.x, box.x + box.w + close_gap, box.x - fence_width - close_gap});
      ys.insert(ys.end(), {box.y + box.h + close_gap, box.y - fence_layout.title_bar - close_gap});
    }
  }
  for (const Box& bar : bars) ys.insert(ys.end(), {bar.y + bar.h - bar_end, bar.y - fence_layout.title_bar + bar_end});
  if (nearness) {
    xs.insert(xs.end(), {nearness->corner.x, nearness->point.x, nearness->point.x - fence_width});
    ys.insert(ys.end(), {nearness->corner.y, nearness->point.y, nearness->point.y - fence_layout.title_bar});
  }
  sort_unique(xs, inside.left, inside.right - fence_width);
  sort_unique(ys, inside.top, inside.bottom - fence_layout.title_bar);
  // What the bar would hide: none where packed so it may not stand there, nor where it hides more than `most`, the
  // least found so far (the sum only grows as it is added up).
  const auto hidden = [&](const Box& spot, double most) -> std::optional<double> {
    const double gap = packing == Packing::clear ? close_gap : 0;
    const bool any_allowed = packing == Packing::least_hidden;
    double area = 0;
    const auto add = [&](const Box& covered) {
      area += overlap_area(spot, covered);
      return (any_allowed || area == 0) && area <= most;
    };
    // Over the strip or a widget only where nothing else is left.
    for (const Box& box : kept_clear) {
      if (!add(box.grown(gap))) return std::nullopt;
    }
    area *= kept_clear_weight;
    for (const Box& box : open) {
      if (!add(box.grown(gap))) return std::nullopt;
    }
    for (const Box& bar : bars) {
      if (!add(packing == Packing::clear ? bar.grown(gap) : bands(bar))) return std::nullopt;
    }
    return area;
  };
  using Cost = std::tuple<double, double, double>;
  std::optional<std::pair<Cost, FencePoint>> best;
  for (const double x : xs) {
    for (const double y : ys) {
      const Box bar{x, y, fence_width, fence_layout.title_bar};
      const auto [away, corner] = nearness ? nearness->of(bar) : std::pair{0.0, 0.0};
      if (best && packing != Packing::least_hidden && Cost{0, away, corner} >= best->first) continue;
      const auto area = hidden(bar, best ? std::get<0>(best->first) : std::numeric_limits<double>::infinity());
      if (!area) continue;
      const Cost cost{*area, away, corner};
      if (!best || cost < best->first) best.emplace(cost, FencePoint{x, y});
    }
  }
  if (!best) return std::nullopt;
  return best->second;
}

// The program's fences of one monitor and what stands around them.
class MonitorLayout {
 public:
  MonitorLayout(std::vector<config::Fence>& fences, const std::vector<config::Widget>& widgets,
                const config::Settings& settings, const std::vector<MonitorInfo>& monitors, const MonitorInfo& monitor,
                const DockSpace& dock, const LayoutChange& change)
      : m_fences(fences), m_monitor(monitor), m_dock(dock), m_bounds(bounds_on(monitor, dock)) {
    const MonitorInfo* primary = primary_monitor(monitors);
    const bool strays_here = primary != nullptr && primary->name == monitor.name;
    const auto shown_here = [&](const std::string& name) {
      if (name == monitor.name) return true;
      return strays_here && std::none_of(monitors.begin(), monitors.end(),
                                         [&](const MonitorInfo& other) { return other.name == name; });
    };
    if (dock.running_strip) {
      const WorkArea& strip = *dock.running_strip;
      m_kept_clear.push_back(Box{strip.x, strip.y, strip.w, strip.h});
    }
    // Only the card the page draws: one turned off is no obstacle.
    if (const config::Widget* widget = config::drawn_status_card(widgets, settings);
        widget != nullptr && shown_here(widget->monitor)) {
      const WorkArea card = widget_box(*widget, monitor, dock);
      m_kept_clear.push_back(Box{card.x, card.y, card.w, card.h});
    }
    for (const Box& kept : m_kept_clear) m_obstacles.push_back(kept.grown(margin));
    for (std::size_t i = 0; i < fences.size(); ++i) {
      config::Fence& fence = fences[i];
      if (!shown_here(fence.monitor) || fence.hidden) continue;
      if (change.full && !fence.program_layout) fence.program_layout.emplace();
      if (!fence.program_layout) {
        m_obstacles.push_back(drawn_box(fence).grown(margin));
        (fence.collapsed ? m_person_bars : m_person_open).push_back(drawn_box(fence));
        continue;
      }
      const std::uint32_t icon = icon_size_of(fence, settings);
      const bool added = std::find(change.added.begin(), change.added.end(), fence.id) != change.added.end();
      const config::ProgramLayout& given_up = *fence.program_layout;
      const FencePoint home =
          given_up.home ? FencePoint{given_up.home->x, given_up.home->y} : FencePoint{fence.x, fence.y};
      m_wanted.push_back({i, fence_height(fence.items.size(), icon), least_open_height(fence.items.size(), icon),
                          whole_height(fence.items.size(), icon), fence.items.size(), home,
                          added ? change.asked_at : std::nullopt, added,
                          fence.collapsed && !given_up.rolled_up_for_room});
    }
    m_full = change.full;
    m_choosing_homes = m_full || std::any_of(m_wanted.begin(), m_wanted.end(), [](const Wanted& w) { return w.added; });
    m_placing_order = placing_order();
  }

  // Where each fence stands is worked out from the homes and what else stands there, never from where it stood:
  // so a change and its undo leave every fence where it stood, and laying out again changes nothing.
  LayoutOutcome run() {
    std::vector<Slot> slots;
    bool desktop_full = false;
    if (m_full || !keep_in_place(slots)) desktop_full = !lay_out_together(slots);
    return {commit(slots), desktop_full};
  }

  // Where the program's fences laid out here are in the fence list.
  std::vector<std::size_t> program_fences() const {
    std::vector<std::size_t> indices;
    for (const Wanted& wanted : m_wanted) indices.push_back(wanted.index);
    return indices;
  }

  // The free spot nearest to `point` for the program's fence `id` open as it stands, the others where they stand;
  // none where it is not one of this monitor's, or stands rolled up.
  std::optional<FencePoint> nearest_spot_for(const std::string& id, FencePoint point) const {
    std::vector<Box> obstacles = m_obstacles;
    const config::Fence* asked = nullptr;
    for (const Wanted& wanted : m_wanted) {
      const config::Fence& fence = m_fences[wanted.index];
      if (fence.id == id)
        asked = &fence;
      else
        obstacles.push_back(drawn_box(fence).grown(margin));
    }
    if (asked == nullptr || asked->collapsed) return std::nullopt;
    return nearest_free(obstacles, m_bounds, asked->h, Nearness::asked_at(point));
  }

 private:
  // The order fences are placed in when laid out together: a full organise in the fences' order, else by their
  // homes, column by column, so that each keeps its column and its place in it where it can.
  std::vector<std::size_t> placing_order() const {
    std::vector<std::size_t> order(m_wanted.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (m_full) return order;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const FencePoint& one = m_wanted[a].home;
      const FencePoint& other = m_wanted[b].home;
      return std::pair{one.x, one.y} < std::pair{other.x, other.y};
    });
    return order;
  }

  // Each fence whole at its home when free there, else whole at the free spot nearest to it; false when one finds
  // none.
  bool keep_in_place(std::vector<Slot>& slots) {
    std::vector<Box> obstacles = m_obstacles;
    slots.assign(m_wanted.size(), {});
    std::vector<std::size_t> moving;
    for (std::size_t i = 0; i < m_wanted.size(); ++i) {
      const Slot home{m_wanted[i].home, m_wanted[i].height, m_wanted[i].rolled_by_person};
      if (m_wanted[i].added || !is_free(obstacles, m_bounds, home.drawn())) {
        moving.push_back(i);
        continue;
      }
      slots[i] = home;
      obstacles.push_back(home.drawn().grown(margin));
    }
    for (const std::size_t i : moving) {
      const Wanted& wanted = m_wanted[i];
      const double height = wanted.rolled_by_person ? fence_layout.title_bar : wanted.height;
      const auto spot = wanted.added ? spot_for(obstacles, wanted, height)
                                     : nearest_free(obstacles, m_bounds, height, Nearness::stood_at(wanted.home));
      if (!spot) return false;
      slots[i] = {*spot, wanted.height, wanted.rolled_by_person};
      obstacles.push_back(slots[i].drawn().grown(margin));
    }
    return true;
  }

  std::optional<FencePoint> spot_for(const std::vector<Box>& obstacles, const Wanted& wanted, double height) const {
    if (wanted.asked_at) return nearest_free(obstacles, m_bounds, height, Nearness::asked_at(*wanted.asked_at));
    return first_free(obstacles, m_bounds, height);
  }

  // Every fence placed free: those of `rolled` rolled up, the others open and no taller than `cap`; placed in
  // order, the open ones first. Empty fences' bars that find no free spot pack closer where `packed` lets them. None
  // when one finds no spot.
  std::optional<std::vector<Slot>> attempt(const std::vector<bool>& rolled, double cap,
                                           Packed packed = Packed::none) const {
    std::vector<Box> obstacles = m_obstacles;
    Drawn drawn{m_person_open, m_person_bars};
    std::vector<Slot> slots(m_wanted.size());
    const auto place = [&](std::size_t i, FencePoint at, double height) {
      slots[i] = {at, rolled[i] ? m_wanted[i].height : height, rolled[i]};
      obstacles.push_back(slots[i].drawn().grown(margin));
      (rolled[i] ? drawn.bars : drawn.open).push_back(slots[i].drawn());
    };
    for (const bool placing_rolled : {false, true}) {
      // First each one whose home is free, then the others around them.
      std::vector<std::size_t> elsewhere;
      for (const std::size_t i : m_placing_order) {
        if (rolled[i] != placing_rolled) continue;
        const Wanted& wanted = m_wanted[i];
        const double height = std::min(wanted.height, std::max(cap, wanted.shortest));
        const Box at_home{wanted.home.x, wanted.home.y, fence_width, rolled[i] ? fence_layout.title_bar : height};
        if (m_full || wanted.added || !is_free(obstacles, m_bounds, at_home)) {
          elsewhere.push_back(i);
          continue;
        }
        place(i, wanted.home, height);
      }
      for (const std::size_t i : elsewhere) {
        const Wanted& wanted = m_wanted[i];
        const double height = std::min(wanted.height, std::max(cap, wanted.shortest));
        auto spot = spot_for(obstacles, wanted, rolled[i] ? fence_layout.title_bar : height);
        if (!spot && rolled[i] && packed == Packed::empty && wanted.items == 0)
          spot = past_full(m_kept_clear, drawn.open, drawn.bars, m_bounds, asked_near(i), Packing::clear);
        if (!spot) return std::nullopt;
        place(i, *spot, height);
      }
    }
    return slots;
  }

  // Which fences roll up first: the empty ones (the last first), then those with the fewest items.
  std::vector<std::size_t> roll_up_order() const {
    std::vector<std::size_t> order;
    for (std::size_t i = m_wanted.size(); i-- > 0;) {
      if (!m_wanted[i].rolled_by_person) order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return m_wanted[a].items < m_wanted[b].items; });
    return order;
  }

  std::vector<bool> first_rolled(const std::vector<std::size_t>& order, std::size_t count) const {
    std::vector<bool> rolled(m_wanted.size(), false);
    for (std::size_t i = 0; i < m_wanted.size(); ++i) rolled[i] = m_wanted[i].rolled_by_person;
    for (std::size_t i = 0; i < count; ++i) rolled[order[i]] = true;
    return rolled;
  }

  // All the program's fences together (see the header); false when some found no free spot even rolled up.
  bool lay_out_together(std::vector<Slot>& slots) {
    constexpr double uncut = std::numeric_limits<double>::infinity();
    const std::vector<std::size_t> order = roll_up_order();
    const std::size_t empty = static_cast<std::size_t>(
        std::count_if(order.begin(), order.end(), [&](std::size_t i) { return m_wanted[i].items == 0; }));
    for (std::size_t count = 0; count <= empty; ++count) {
      if (auto whole = attempt(first_rolled(order, count), uncut)) {
        slots = *std::move(whole);
        use_the_room(slots);
        return true;
      }
    }
    // The empty fences' bars packed closer before a fence with items gives anything up.
    if (auto whole = attempt(first_rolled(order, empty), uncut, Packed::empty)) {
      slots = *std::move(whole);
      use_the_room(slots);
      return true;
    }
    // The fewest rolled up with which the rest stand open cut to their first row: more rolled up leaves more room.
    std::size_t fits = order.size();
    std::optional<std::vector<Slot>> best = attempt(first_rolled(order, fits), 0, Packed::empty);
    if (!best) return place_past_full(slots);
    if (auto at_empty = attempt(first_rolled(order, empty), 0, Packed::empty)) {
      fits = empty;
      best = std::move(at_empty);
    }
    for (std::size_t too_few = empty; fits - too_few > 1;) {
      const std::size_t middle = (fits + too_few) / 2;
      if (auto tried = attempt(first_rolled(order, middle), 0, Packed::empty)) {
        fits = middle;
        best = std::move(tried);
      } else {
        too_few = middle;
      }
    }
    // Then the tallest cut with which they still stand.
    const std::vector<bool> rolled = first_rolled(order, fits);
    double low = 0;
    double high = 0;
    for (const Wanted& wanted : m_wanted) high = std::max(high, wanted.height);
    high += cap_step;
    while (high - low > cap_step) {
      const double middle = std::floor((low + high) / 2);
      if (auto tried = attempt(rolled, middle, Packed::empty)) {
        low = middle;
        best = std::move(tried);
      } else {
        high = middle;
      }
    }
    slots = *std::move(best);
    use_the_room(slots);
    return true;
  }

  // Not even rolled up do all stand free: all rolled up, packed closer and closer (past_full) until all stand.
  bool place_past_full(std::vector<Slot>& slots) {
    const Bounds inside = edge_to_edge(m_monitor, m_dock);
    // Each bar clear where it can be, else over the ends of others; failing that for one, all packed over the ends
    // from the start (then spread out), and where even that leaves one without a spot, that one where it hides the
    // least.
    const std::vector<std::vector<Packing>> rounds{
        {Packing::clear, Packing::over_ends}, {Packing::over_ends}, {Packing::over_ends, Packing::least_hidden}};
    for (const std::vector<Packing>& tries : rounds) {
      std::vector<Box> bars = m_person_bars;
      slots.assign(m_wanted.size(), {});
      bool all = true;
      for (std::size_t i = 0; i < m_wanted.size() && all; ++i) {
        std::optional<FencePoint> at;
        for (const Packing packing : tries) {
          if (!at) at = past_full(m_kept_clear, m_person_open, bars, inside, asked_near(i), packing);
        }
        all = at.has_value();
        if (at) slots[i] = {*at, m_wanted[i].height, true};
        bars.push_back(slots[i].drawn());
      }
      if (all) break;
    }
    spread_out(slots);
    // Room taken may let bars still over others stand clear, and bars that moved leave room in turn.
    while (use_the_room(slots) && spread_out(slots)) {
    }
    return false;
  }

  // Each bar that lies over another moves to a spot clear of all where there is one, the last first, until none
  // can: a bar that moved may leave room for one tried before it. Each move leaves one bar fewer over another.
  // Whether any moved.
  bool spread_out(std::vector<Slot>& slots) const {
    const Bounds inside = edge_to_edge(m_monitor, m_dock);
    bool any = false;
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t i = slots.size(); i-- > 0;) {
        if (!slots[i].rolled_up) continue;
        const Drawn drawn = drawn_besides(slots, i);
        const Box here = slots[i].drawn();
        if (std::none_of(drawn.bars.begin(), drawn.bars.end(), [&](const Box& bar) { return here.overlaps(bar); }))
          continue;
        if (const auto at = past_full(m_kept_clear, drawn.open, drawn.bars, inside, asked_near(i), Packing::clear)) {
          slots[i].at = *at;
          moved = true;
          any = true;
        }
      }
    }
    return any;
  }

  // Each fence rolled up or cut takes the tallest room left anywhere (grow); a rolled-up one with items opens where
  // the open ones, cut to their first row where they stand, leave it room (squeeze_in); a bar packed closer goes back
  // to a spot at the margins where one is free (unpack), and the room it leaves is taken in turn. Whether any fence
  // moved or changed.
  bool use_the_room(std::vector<Slot>& slots) const {
    bool changed = false;
    for (bool unpacked = true; unpacked;) {
      changed |= grow(slots);
      while (squeeze_in(slots)) {
        grow(slots);
        changed = true;
      }
      unpacked = unpack(slots);
      changed |= unpacked;
    }
    return changed;
  }

  // Each rolled-up bar closer than the margin to anything moves to the nearest spot free at the margins, where there
  // is one; whether any moved.
  bool unpack(std::vector<Slot>& slots) const {
    bool moved = false;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i].rolled_up) continue;
      const std::vector<Box> obstacles = obstacles_besides(slots, i);
      if (is_free(obstacles, m_bounds, slots[i].drawn())) continue;
      if (const auto at = nearest_free(obstacles, m_bounds, fence_layout.title_bar, nearness(i, slots[i]))) {
        slots[i].at = *at;
        moved = true;
      }
    }
    return moved;
  }

  // What the person's fences and the slots but `fence` draw.
  Drawn drawn_besides(const std::vector<Slot>& slots, std::size_t fence) const {
    Drawn drawn{m_person_open, m_person_bars};
    for (std::size_t j = 0; j < slots.size(); ++j) {
      if (j != fence) (slots[j].rolled_up ? drawn.bars : drawn.open).push_back(slots[j].drawn());
    }
    return drawn;
  }

  // The point a new fence was asked for at, for past_full: none for the others.
  std::optional<Nearness> asked_near(std::size_t fence) const {
    const Wanted& wanted = m_wanted[fence];
    if (!wanted.asked_at) return std::nullopt;
    return Nearness::asked_at(*wanted.asked_at);
  }

  // The rolled-up fences with items, those with the most first.
  std::vector<std::size_t> rolled_with_items(const std::vector<Slot>& slots) const {
    std::vector<std::size_t> rolled;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (slots[i].rolled_up && m_wanted[i].items > 0 && !m_wanted[i].rolled_by_person) rolled.push_back(i);
    }
    std::stable_sort(rolled.begin(), rolled.end(),
                     [&](std::size_t a, std::size_t b) { return m_wanted[a].items > m_wanted[b].items; });
    return rolled;
  }

  // What a fence's spot is measured against: the point it was asked for at, else its home, but where homes are
  // being chosen (a full organise, a new fence): where it stands.
  Nearness nearness(std::size_t fence, const Slot& slot) const {
    const Wanted& wanted = m_wanted[fence];
    if (wanted.asked_at) return Nearness::asked_at(*wanted.asked_at);
    return Nearness::stood_at(m_full || wanted.added ? slot.at : wanted.home);
  }

  std::vector<Box> obstacles_besides(const std::vector<Slot>& slots, std::size_t fence) const {
    std::vector<Box> obstacles = m_obstacles;
    for (std::size_t j = 0; j < slots.size(); ++j) {
      if (j != fence) obstacles.push_back(slots[j].drawn().grown(margin));
    }
    return obstacles;
  }

  // A rolled-up fence with items opens where there is room once the open ones are cut to their first row where
  // they stand, and if need be one open fence with fewer items is rolled up where it stands.
  bool squeeze_in(std::vector<Slot>& slots) const {
    for (const std::size_t i : rolled_with_items(slots)) {
      std::vector<Slot> cut = slots;
      for (std::size_t j = 0; j < cut.size(); ++j) {
        if (!cut[j].rolled_up) cut[j].height = std::min(cut[j].height, m_wanted[j].shortest);
      }
      std::vector<std::vector<Slot>> tries{cut};
      for (const std::size_t j : fewest_items_open(slots)) {
        if (m_wanted[j].items >= m_wanted[i].items) break;
        tries.push_back(cut);
        tries.back()[j].rolled_up = true;
      }
      const Wanted& wanted = m_wanted[i];
      for (std::vector<Slot>& tried : tries) {
        const auto spot =
            tallest_free(obstacles_besides(tried, i), m_bounds, wanted.shortest, wanted.height, nearness(i, slots[i]));
        if (!spot) continue;
        tried[i] = {spot->at, spot->height, false};
        slots = std::move(tried);
        return true;
      }
    }
    return false;
  }

  std::vector<std::size_t> fewest_items_open(const std::vector<Slot>& slots) const {
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i].rolled_up) open.push_back(i);
    }
    std::stable_sort(open.begin(), open.end(),
                     [&](std::size_t a, std::size_t b) { return m_wanted[a].items < m_wanted[b].items; });
    return open;
  }

  // Whether any grew.
  bool grow(std::vector<Slot>& slots) const {
    std::vector<std::size_t> order(m_wanted.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const auto rank = [&](std::size_t i) { return slots[i].rolled_up && m_wanted[i].items > 0 ? 0 : 1; };
      if (rank(a) != rank(b)) return rank(a) < rank(b);
      return m_wanted[a].items > m_wanted[b].items;
    });
    bool any = false;
    for (bool grew = true; grew;) {
      grew = false;
      for (const std::size_t i : order) {
        Slot& slot = slots[i];
        const Wanted& wanted = m_wanted[i];
        if (wanted.rolled_by_person || (!slot.rolled_up && slot.height >= wanted.height - same_height)) continue;
        // An empty fence opens only once nothing with items is given up.
        if (wanted.items == 0 && gives_up_items(slots)) continue;
        const double least = slot.rolled_up ? wanted.shortest : slot.height + least_growth;
        if (least > wanted.height) continue;
        const auto spot = tallest_free(obstacles_besides(slots, i), m_bounds, least, wanted.height, nearness(i, slot));
        if (!spot) continue;
        slot = {spot->at, spot->height, false};
        grew = true;
        any = true;
      }
    }
    return any;
  }

  bool gives_up_items(const std::vector<Slot>& slots) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const bool given_up = slots[i].rolled_up ? !m_wanted[i].rolled_by_person : is_cut(slots[i], m_wanted[i]);
      if (m_wanted[i].items > 0 && given_up) return true;
    }
    return false;
  }

  // Writes the slots to the fences; whether any changed.
  bool commit(const std::vector<Slot>& slots) {
    bool changed = false;
    for (std::size_t i = 0; i < m_wanted.size(); ++i) {
      config::Fence& fence = m_fences[m_wanted[i].index];
      const config::Fence before = fence;
      const Slot& slot = slots[i];
      fence.x = slot.at.x;
      fence.y = slot.at.y;
      fence.w = fence_width;
      fence.h = slot.height;
      fence.collapsed = slot.rolled_up;
      // Homes are chosen where a fence is made (on its monitor, for all: the new one may have taken another's home)
      // and at a full organise; what came after is passing.
      const FencePoint home = m_choosing_homes ? slot.at : m_wanted[i].home;
      fence.program_layout =
          config::ProgramLayout{is_cut(slot, m_wanted[i]), slot.rolled_up && !m_wanted[i].rolled_by_person,
                                config::FenceCorner{home.x, home.y}};
      changed |= fence != before;
    }
    return changed;
  }

  std::vector<config::Fence>& m_fences;
  const MonitorInfo& m_monitor;
  const DockSpace& m_dock;
  Bounds m_bounds;
  // The strip and the card as drawn.
  std::vector<Box> m_kept_clear;
  // Grown by the margin: the kept-clear things and the person's fences as drawn.
  std::vector<Box> m_obstacles;
  // The person's fences as drawn, open ones and rolled-up ones apart.
  std::vector<Box> m_person_open;
  std::vector<Box> m_person_bars;
  std::vector<Wanted> m_wanted;
  std::vector<std::size_t> m_placing_order;
  bool m_full = false;
  bool m_choosing_homes = false;
};

}  // namespace

double fence_height(std::size_t item_count, std::uint32_t icon_size) {
  return std::clamp(content_height(item_count, icon_size), least_fence_height, 420.0);
}

double least_open_height(std::size_t item_count, std::uint32_t icon_size) {
  const double whole = fence_height(item_count, icon_size);
  const double one_row = fence_height(1, icon_size);
  if (whole <= one_row) return whole;
  // Scrolling: the title bar, the grid's top padding, the first row and the fade below it.
  const FenceLayout& layout = fence_layout;
  const double first_row = one_row - layout.title_bar - 2 * layout.grid_padding_y;
  return std::min(whole, layout.title_bar + layout.grid_padding_y + first_row + layout.scroll_fade);
}

WorkArea widget_box(const config::Widget& widget, const MonitorInfo& monitor, const DockSpace& dock) {
  const StatusCardLayout& card = status_card_layout;
  const WorkArea& work = monitor.work;
  const double reserve = dock.band ? dock.band->h : 0;
  const double width = std::min(card.width, std::max(card.least_width, work.w - 2 * card.inset));
  const double room = work.h - reserve - 2 * card.inset;
  const double height = std::max(card.least_height, std::min(card.height, room * card.most_of_height));
  const double x = std::max(work.x + card.inset, std::min(work.x + work.w - width - card.inset, widget.x));
  const double y = std::max(work.y + card.inset, std::min(work.y + work.h - reserve - height - card.inset, widget.y));
  return {x, y, width, height};
}

std::uint32_t icon_size_of(const config::Fence& fence, const config::Settings& settings) {
  const std::uint32_t own = fence.style.icon_size.value_or(0);
  return own != 0 ? own : settings.icon_size;
}

DockSpace dock_space(const config::Settings& settings, const std::vector<MonitorInfo>& monitors,
                     const MonitorInfo& monitor) {
  const MonitorInfo* dock = named_or_primary(monitors, settings.dock_monitor);
  if (dock == nullptr || dock->name != monitor.name) return {};
  const WorkArea& work = monitor.work;
  // A work area lower than the reserve is the dock's whole.
  const double reserve = std::clamp(dock_reserve(settings, work.w, work.h), 0.0, work.h);
  return {WorkArea{work.x + running_strip_inset, work.y, running_strip_width, work.h},
          WorkArea{work.x, work.y + work.h - reserve, work.w, reserve}};
}

LayoutOutcome lay_out_monitor(std::vector<config::Fence>& fences, const std::vector<config::Widget>& widgets,
                              const config::Settings& settings, const std::vector<MonitorInfo>& monitors,
                              const MonitorInfo& monitor, const DockSpace& dock, const LayoutChange& change) {
  const LayoutOutcome chosen = MonitorLayout(fences, widgets, settings, monitors, monitor, dock, change).run();
  if (!change.full && change.added.empty()) return chosen;
  // The homes just chosen, laid out as every later change lays them out, so that laying out again changes nothing.
  const LayoutOutcome settled = MonitorLayout(fences, widgets, settings, monitors, monitor, dock, {}).run();
  LayoutOutcome outcome{chosen.changed || settled.changed, chosen.desktop_full || settled.desktop_full};
  if (!change.asked_at) return outcome;
  // Where its home was chosen rolled up, the fence asked for at a point may open away from the point once laid out
  // from the homes. Its home moves to the free spot nearest to the point, and the others' homes to where they stand
  // (homes are chosen anew where a fence is made), wherever laying out from there moves it alone.
  for (const std::string& id : change.added) {
    const MonitorLayout settled_here(fences, widgets, settings, monitors, monitor, dock, {});
    const auto spot = settled_here.nearest_spot_for(id, *change.asked_at);
    const auto asked = std::find_if(fences.begin(), fences.end(), [&](const auto& fence) { return fence.id == id; });
    if (!spot || (asked->x == spot->x && asked->y == spot->y)) continue;
    std::vector<config::Fence> tried = fences;
    for (const std::size_t i : settled_here.program_fences())
      tried[i].program_layout->home = config::FenceCorner{tried[i].x, tried[i].y};
    config::Fence& moved = tried[static_cast<std::size_t>(asked - fences.begin())];
    moved.program_layout->home = config::FenceCorner{spot->x, spot->y};
    const LayoutOutcome again = MonitorLayout(tried, widgets, settings, monitors, monitor, dock, {}).run();
    const auto moved_alone = [&] {
      for (std::size_t i = 0; i < fences.size(); ++i) {
        if (&tried[i] != &moved && drawn_box(tried[i]) != drawn_box(fences[i])) return false;
      }
      return !moved.collapsed && moved.x == spot->x && moved.y == spot->y;
    };
    if (!moved_alone()) continue;
    fences = std::move(tried);
    outcome = {true, outcome.desktop_full || again.desktop_full};
  }
  return outcome;
}

LayoutOutcome lay_out_monitors(config::Config& config, const std::vector<MonitorInfo>& monitors,
                               const LayoutChange& change) {
  LayoutOutcome outcome;
  const auto lay_out = [&](std::vector<config::Fence>& fences, const LayoutChange& applied) {
    for (const MonitorInfo& monitor : monitors) {
      const LayoutOutcome one = lay_out_monitor(fences, config.widgets, config.settings, monitors, monitor,
                                                dock_space(config.settings, monitors, monitor), applied);
      outcome.changed |= one.changed;
      outcome.desktop_full |= one.desktop_full;
    }
  };
  lay_out(config.fences, change);
  for (config::Space& space : config.spaces) lay_out(space.fences, {});
  return outcome;
}

}  // namespace orivane::scanner
