#include "scanner/placement.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scanner/dock_reserve.hpp"
#include "scanner/fence_layout.hpp"

namespace orivane::scanner {
namespace {

constexpr double margin = fence_margin;
// Heights come back from the pages as JSON numbers; half a pixel is the most a round trip may move them.
constexpr double same_height = 0.5;
// Cuts are tried this many pixels apart.
constexpr double cap_step = 4;

struct Box {
  double x, y, w, h;
  bool overlaps(const Box& o) const { return x + w > o.x && x < o.x + o.w && y + h > o.y && y < o.y + o.h; }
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
  if (box.x < bounds.left || box.y < bounds.top || box.x + box.w > bounds.right || box.y + box.h > bounds.bottom)
    return false;
  return std::none_of(obstacles.begin(), obstacles.end(), [&](const Box& o) { return box.overlaps(o); });
}

void sort_unique(std::vector<double>& values, double least, double most) {
  std::erase_if(values, [&](double v) { return v < least || v > most; });
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The left edges at which a fence's set of horizontal neighbours changes: against the bounds, or just clear of
// an obstacle on either side. Every free spot slides sideways to one of them keeping what lies above and below.
std::vector<double> candidate_xs(const std::vector<Box>& obstacles, const Bounds& bounds) {
  std::vector<double> xs{bounds.left, bounds.right - fence_width};
  for (const Box& o : obstacles) xs.insert(xs.end(), {o.x + o.w, o.x - fence_width});
  sort_unique(xs, bounds.left, bounds.right - fence_width);
  return xs;
}

// The highest top edge from `from` down at which a box of `height` stands free in the column at `x`.
std::optional<double> highest_free_y(const std::vector<Box>& obstacles, const Bounds& bounds, double x, double height) {
  std::vector<const Box*> column;
  for (const Box& o : obstacles) {
    if (o.x < x + fence_width && x < o.x + o.w) column.push_back(&o);
  }
  std::sort(column.begin(), column.end(), [](const Box* a, const Box* b) { return a->y < b->y; });
  double y = bounds.top;
  for (const Box* o : column) {
    if (o->y + o->h <= y) continue;
    if (o->y >= y + height) break;
    y = o->y + o->h;
  }
  if (y + height > bounds.bottom) return std::nullopt;
  return y;
}

// The first free spot of the columns from the left, each from the top.
std::optional<FencePoint> first_free(const std::vector<Box>& obstacles, const Bounds& bounds, double height) {
  for (const double x : candidate_xs(obstacles, bounds)) {
    if (const auto y = highest_free_y(obstacles, bounds, x, height)) return FencePoint{x, *y};
  }
  return std::nullopt;
}

// The free spot nearest to `target`: the target itself where free, else against the bounds or an obstacle.
std::optional<FencePoint> nearest_free(const std::vector<Box>& obstacles, const Bounds& bounds, double height,
                                       FencePoint target) {
  std::vector<double> xs = candidate_xs(obstacles, bounds);
  xs.push_back(std::clamp(target.x, bounds.left, std::max(bounds.left, bounds.right - fence_width)));
  std::vector<double> ys{bounds.top, bounds.bottom - height,
                         std::clamp(target.y, bounds.top, std::max(bounds.top, bounds.bottom - height))};
  for (const Box& o : obstacles) ys.insert(ys.end(), {o.y + o.h, o.y - height});
  sort_unique(xs, bounds.left, bounds.right - fence_width);
  sort_unique(ys, bounds.top, bounds.bottom - height);
  std::optional<std::pair<double, FencePoint>> nearest;
  for (const double x : xs) {
    for (const double y : ys) {
      const double distance = std::hypot(x - target.x, y - target.y);
      if (nearest && distance >= nearest->first) continue;
      if (is_free(obstacles, bounds, {x, y, fence_width, height})) nearest.emplace(distance, FencePoint{x, y});
    }
  }
  if (!nearest) return std::nullopt;
  return nearest->second;
}

// The spot that holds the tallest open fence, from `least` up to `most`; of equals, the nearest to `prefer`.
struct TallSpot {
  FencePoint at;
  double height = 0;
};
std::optional<TallSpot> tallest_free(const std::vector<Box>& obstacles, const Bounds& bounds, double least, double most,
                                     FencePoint prefer) {
  std::vector<double> ys{bounds.top};
  for (const Box& o : obstacles) ys.push_back(o.y + o.h);
  sort_unique(ys, bounds.top, bounds.bottom - least);
  std::optional<std::pair<TallSpot, double>> best;
  for (const double x : candidate_xs(obstacles, bounds)) {
    for (const double y : ys) {
      if (!is_free(obstacles, bounds, {x, y, fence_width, least})) continue;
      double below = bounds.bottom;
      for (const Box& o : obstacles) {
        if (o.x < x + fence_width && x < o.x + o.w && o.y >= y) below = std::min(below, o.y);
      }
      const double height = std::min(most, below - y);
      const double distance = std::hypot(x - prefer.x, y - prefer.y);
      if (!best || height > best->first.height + same_height ||
          (height > best->first.height - same_height && distance < best->second)) {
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
  std::size_t items = 0;
  std::optional<FencePoint> asked_at;  // a new fence asked for at a point
  bool added = false;
};

struct Slot {
  FencePoint at;
  double height = 0;
  bool rolled_up = false;
  Box drawn() const { return {at.x, at.y, fence_width, rolled_up ? fence_layout.title_bar : height}; }
};

// Where no spot is free even for a title bar, a rolled-up fence's bar may stand this close to what is drawn.
constexpr double close_gap = 4;
// A title bar's text and buttons, 24 px high, stand in its middle: this much at its top and bottom ends hides
// neither.
constexpr double bar_end = (fence_layout.title_bar - 24) / 2;

// Where a fence goes when no spot is free, even for its title bar: rolled up inside the work area, close to what
// is drawn where it can; else over no open fence and no kept-clear thing and, of rolled-up bars, their top or
// bottom ends at most (never a title's text or its buttons); failing even that, at the first spot inside the work
// area.
FencePoint past_full(const std::vector<Box>& kept_clear, const std::vector<Box>& open, const std::vector<Box>& bars,
                     const MonitorInfo& monitor, const DockSpace& dock, std::optional<FencePoint> near) {
  const WorkArea& work = monitor.work;
  const double floor = dock.band ? dock.band->y : work.y + work.h;
  const Bounds inside{work.x, work.y, work.x + work.w, floor};
  std::vector<double> xs{inside.left, inside.right - fence_width};
  std::vector<double> ys{inside.top, inside.bottom - fence_layout.title_bar};
  for (const std::vector<Box>* boxes : {&kept_clear, &open, &bars}) {
    for (const Box& box : *boxes) {
      xs.insert(xs.end(), {box.x, box.x + box.w + close_gap, box.x - fence_width - close_gap});
      ys.insert(ys.end(), {box.y + box.h + close_gap, box.y - fence_layout.title_bar - close_gap});
    }
  }
  for (const Box& bar : bars) ys.insert(ys.end(), {bar.y + bar.h - bar_end, bar.y - fence_layout.title_bar + bar_end});
  sort_unique(xs, inside.left, inside.right - fence_width);
  sort_unique(ys, inside.top, inside.bottom - fence_layout.title_bar);
  std::vector<Box> close;
  for (const std::vector<Box>* boxes : {&kept_clear, &open, &bars}) {
    for (const Box& box : *boxes) close.push_back(box.grown(close_gap));
  }
  const auto clear = [&](const Box& spot) {
    return std::none_of(close.begin(), close.end(), [&](const Box& b) { return spot.overlaps(b); });
  };
  const auto over_ends_only = [&](const Box& spot) {
    const auto hits = [&](const Box& b) { return spot.overlaps(b); };
    if (std::any_of(kept_clear.begin(), kept_clear.end(), hits) || std::any_of(open.begin(), open.end(), hits))
      return false;
    return std::none_of(bars.begin(), bars.end(), [&](const Box& bar) {
      return spot.overlaps({bar.x, bar.y + bar_end, bar.w, bar.h - 2 * bar_end});
    });
  };
  for (const auto& allowed :
       {std::function<bool(const Box&)>(clear), std::function<bool(const Box&)>(over_ends_only)}) {
    std::optional<std::pair<double, FencePoint>> best;
    for (const double x : xs) {
      for (const double y : ys) {
        const double distance = near ? std::hypot(x - near->x, y - near->y) : 0;
        if (best && distance >= best->first) continue;
        if (allowed({x, y, fence_width, fence_layout.title_bar})) best.emplace(distance, FencePoint{x, y});
      }
    }
    if (best) return best->second;
  }
  return {std::max(inside.left, std::min(inside.left + margin, inside.right - fence_width)), inside.top};
}

// The program's fences of one monitor and what stands around them.
class MonitorLayout {
 public:
  MonitorLayout(std::vector<config::Fence>& fences, const std::vector<config::Widget>& widgets,
                const config::Settings& settings, const MonitorInfo& monitor, const DockSpace& dock,
                const LayoutChange& change)
      : m_fences(fences), m_monitor(monitor), m_dock(dock), m_bounds(bounds_on(monitor, dock)) {
    if (dock.running_strip) {
      const WorkArea& strip = *dock.running_strip;
      m_kept_clear.push_back(Box{strip.x, strip.y, strip.w, strip.h}.grown(margin));
    }
    for (const config::Widget& widget : widgets) {
      if (widget.monitor != monitor.name) continue;
      const WorkArea card = widget_box(widget, monitor, dock);
      m_kept_clear.push_back(Box{card.x, card.y, card.w, card.h}.grown(margin));
    }
    m_obstacles = m_kept_clear;
    for (std::size_t i = 0; i < fences.size(); ++i) {
      config::Fence& fence = fences[i];
      if (fence.monitor != monitor.name || fence.hidden) continue;
      if (change.full && !fence.program_layout) fence.program_layout.emplace();
      if (!fence.program_layout) {
        m_obstacles.push_back(drawn_box(fence).grown(margin));
        m_person_drawn.push_back(drawn_box(fence));
        continue;
      }
      const std::uint32_t icon = icon_size_of(fence, settings);
      const bool added = std::find(change.added.begin(), change.added.end(), fence.id) != change.added.end();
      m_wanted.push_back({i, fence_height(fence.items.size(), icon), least_open_height(fence.items.size(), icon),
                          fence.items.size(), added ? change.asked_at : std::nullopt, added});
      const config::ProgramLayout& given_up = *fence.program_layout;
      m_gave_up |= given_up.cut_for_room || given_up.rolled_up_for_room || fence.collapsed;
    }
    m_full = change.full;
  }

  LayoutOutcome run() {
    std::vector<Slot> slots;
    bool desktop_full = false;
    if (m_full || m_gave_up || !keep_in_place(slots)) desktop_full = !lay_out_together(slots);
    return {commit(slots), desktop_full};
  }

 private:
  // Each fence where it stands when whole and free there, else whole at the nearest free spot; false when one
  // finds none.
  bool keep_in_place(std::vector<Slot>& slots) {
    std::vector<Box> obstacles = m_obstacles;
    slots.assign(m_wanted.size(), {});
    std::vector<std::size_t> moving;
    for (std::size_t i = 0; i < m_wanted.size(); ++i) {
      const config::Fence& fence = m_fences[m_wanted[i].index];
      const Slot here{{fence.x, fence.y}, m_wanted[i].height, false};
      if (m_wanted[i].added || !is_free(obstacles, m_bounds, here.drawn())) {
        moving.push_back(i);
        continue;
      }
      slots[i] = here;
      obstacles.push_back(here.drawn().grown(margin));
    }
    for (const std::size_t i : moving) {
      const Wanted& wanted = m_wanted[i];
      const config::Fence& fence = m_fences[wanted.index];
      const auto spot = !wanted.added     ? nearest_free(obstacles, m_bounds, wanted.height, {fence.x, fence.y})
                        : wanted.asked_at ? nearest_free(obstacles, m_bounds, wanted.height, title_at(*wanted.asked_at))
                                          : first_free(obstacles, m_bounds, wanted.height);
      if (!spot) return false;
      slots[i] = {*spot, wanted.height, false};
      obstacles.push_back(slots[i].drawn().grown(margin));
    }
    return true;
  }

  // Where a fence's top-left corner goes for its title bar to stand at a point.
  static FencePoint title_at(FencePoint point) {
    return {point.x - fence_width / 2, point.y - fence_layout.title_bar / 2};
  }

  std::optional<FencePoint> spot_for(const std::vector<Box>& obstacles, const Wanted& wanted, double height) const {
    if (wanted.asked_at) return nearest_free(obstacles, m_bounds, height, title_at(*wanted.asked_at));
    return first_free(obstacles, m_bounds, height);
  }

  // Every fence placed free: those of `rolled` rolled up, the others open and no taller than `cap`; placed in
  // order, the open ones first. None when one finds no spot.
  std::optional<std::vector<Slot>> attempt(const std::vector<bool>& rolled, double cap) const {
    std::vector<Box> obstacles = m_obstacles;
    std::vector<Slot> slots(m_wanted.size());
    for (const bool placing_rolled : {false, true}) {
      for (std::size_t i = 0; i < m_wanted.size(); ++i) {
        if (rolled[i] != placing_rolled) continue;
        const Wanted& wanted = m_wanted[i];
        const double height = std::min(wanted.height, std::max(cap, wanted.shortest));
        const auto spot = spot_for(obstacles, wanted, rolled[i] ? fence_layout.title_bar : height);
        if (!spot) return std::nullopt;
        slots[i] = {*spot, rolled[i] ? wanted.height : height, rolled[i]};
        obstacles.push_back(slots[i].drawn().grown(margin));
      }
    }
    return slots;
  }

  // Which fences roll up first: the empty ones (the last first), then those with the fewest items.
  std::vector<std::size_t> roll_up_order() const {
    std::vector<std::size_t> order(m_wanted.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = order.size() - 1 - i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return m_wanted[a].items < m_wanted[b].items; });
    return order;
  }

  std::vector<bool> first_rolled(const std::vector<std::size_t>& order, std::size_t count) const {
    std::vector<bool> rolled(m_wanted.size(), false);
    for (std::size_t i = 0; i < count; ++i) rolled[order[i]] = true;
    return rolled;
  }

  // All the program's fences together (see the header); false when some found no free spot even rolled up.
  bool lay_out_together(std::vector<Slot>& slots) {
    constexpr double uncut = std::numeric_limits<double>::infinity();
    const std::vector<std::size_t> order = roll_up_order();
    const std::size_t empty = static_cast<std::size_t>(
        std::count_if(m_wanted.begin(), m_wanted.end(), [](const Wanted& w) { return w.items == 0; }));
    for (std::size_t count = 0; count <= empty; ++count) {
      if (auto whole = attempt(first_rolled(order, count), uncut)) {
        slots = *std::move(whole);
        return use_the_room(slots), true;
      }
    }
    // The fewest rolled up with which the rest stand open cut to their first row: more rolled up leaves more room.
    std::size_t fits = m_wanted.size();
    std::optional<std::vector<Slot>> best = attempt(first_rolled(order, fits), 0);
    if (!best) return place_past_full(slots);
    if (auto at_empty = attempt(first_rolled(order, empty), 0)) {
      fits = empty;
      best = std::move(at_empty);
    }
    for (std::size_t too_few = empty; fits - too_few > 1;) {
      const std::size_t middle = (fits + too_few) / 2;
      if (auto tried = attempt(first_rolled(order, middle), 0)) {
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
      if (auto tried = attempt(rolled, middle)) {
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

  // Not even rolled up do all stand free: each rolled up where it is free, else past_full.
  bool place_past_full(std::vector<Slot>& slots) {
    std::vector<Box> obstacles = m_obstacles;
    slots.assign(m_wanted.size(), {});
    std::vector<Box> open = m_person_drawn;
    std::erase_if(open, [](const Box& b) { return b.h <= fence_layout.title_bar; });
    std::vector<Box> bars = m_person_drawn;
    std::erase_if(bars, [](const Box& b) { return b.h > fence_layout.title_bar; });
    std::vector<Box> kept_clear = m_kept_clear;
    for (Box& box : kept_clear) box = box.grown(-margin);
    for (std::size_t i = 0; i < m_wanted.size(); ++i) {
      const Wanted& wanted = m_wanted[i];
      const auto spot = spot_for(obstacles, wanted, fence_layout.title_bar);
      const FencePoint at = spot
                                ? *spot
                                : past_full(kept_clear, open, bars, m_monitor, m_dock,
                                            wanted.asked_at ? std::optional(title_at(*wanted.asked_at)) : std::nullopt);
      slots[i] = {at, wanted.height, true};
      obstacles.push_back(slots[i].drawn().grown(margin));
      bars.push_back(slots[i].drawn());
    }
    use_the_room(slots);
    return false;
  }

  // Each fence rolled up or cut takes the tallest room left anywhere, those with the most items first, until
  // none finds more.
  void use_the_room(std::vector<Slot>& slots) const {
    std::vector<std::size_t> order(m_wanted.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const auto rank = [&](std::size_t i) { return slots[i].rolled_up && m_wanted[i].items > 0 ? 0 : 1; };
      if (rank(a) != rank(b)) return rank(a) < rank(b);
      return m_wanted[a].items > m_wanted[b].items;
    });
    for (bool grew = true; grew;) {
      grew = false;
      for (const std::size_t i : order) {
        Slot& slot = slots[i];
        const Wanted& wanted = m_wanted[i];
        if (!slot.rolled_up && slot.height >= wanted.height - same_height) continue;
        std::vector<Box> obstacles = m_obstacles;
        for (std::size_t j = 0; j < slots.size(); ++j) {
          if (j != i) obstacles.push_back(slots[j].drawn().grown(margin));
        }
        const double least = slot.rolled_up ? wanted.shortest : slot.height + 1;
        if (least > wanted.height) continue;
        const auto spot = tallest_free(obstacles, m_bounds, least, wanted.height, slot.at);
        if (!spot) continue;
        slot = {spot->at, spot->height, false};
        grew = true;
      }
    }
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
      fence.program_layout =
          config::ProgramLayout{!slot.rolled_up && slot.height < m_wanted[i].height - same_height, slot.rolled_up};
      changed |= fence != before;
    }
    return changed;
  }

  std::vector<config::Fence>& m_fences;
  const MonitorInfo& m_monitor;
  const DockSpace& m_dock;
  Bounds m_bounds;
  std::vector<Box> m_kept_clear;
  // Grown by the margin: the kept-clear things and the person's fences as drawn.
  std::vector<Box> m_obstacles;
  std::vector<Box> m_person_drawn;
  std::vector<Wanted> m_wanted;
  bool m_gave_up = false;
  bool m_full = false;
};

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
  constexpr double inset = 12;
  constexpr double height = 200;
  const WorkArea& work = monitor.work;
  const double reserve = dock.band ? dock.band->h : 0;
  const double width = std::min(320.0, std::max(180.0, work.w - 2 * inset));
  const double x = std::max(work.x + inset, std::min(work.x + work.w - width - inset, widget.x));
  const double y = std::max(work.y + inset, std::min(work.y + work.h - reserve - height - inset, widget.y));
  return {x, y, width, height};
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

LayoutOutcome lay_out_monitor(std::vector<config::Fence>& fences, const std::vector<config::Widget>& widgets,
                              const config::Settings& settings, const MonitorInfo& monitor, const DockSpace& dock,
                              const LayoutChange& change) {
  return MonitorLayout(fences, widgets, settings, monitor, dock, change).run();
}

LayoutOutcome lay_out_monitors(config::Config& config, const std::vector<MonitorInfo>& monitors,
                               const LayoutChange& change) {
  LayoutOutcome outcome;
  const auto lay_out = [&](std::vector<config::Fence>& fences, const LayoutChange& applied) {
    for (const MonitorInfo& monitor : monitors) {
      const LayoutOutcome one = lay_out_monitor(fences, config.widgets, config.settings, monitor,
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
