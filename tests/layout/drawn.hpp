#pragma once
// What the overlay pages would draw of a World, measured as the pages measure it: each monitor's work area, the
// dock's band and running-apps strip, the status card, and each shown fence's box, title bar and whole rows of
// items with their labels. The checks compare only these rectangles and counts, never the layout's own records.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "config/records.hpp"
#include "layout_world.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::layout_test {

// Free room and rows are measured as exactly as the layout measures them, so that a check never claims room the
// layout could not see: only sums' rounding errors are let pass.
inline constexpr double exact = 1e-6;

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  // Sharing an edge, or less than a rounding's worth of width, is not overlapping.
  bool overlaps(const Box& o) const;
  bool inside(const Box& o) const;
  bool operator==(const Box&) const = default;
};

std::string text(const Box& box);

struct DrawnFence {
  const config::Fence* fence = nullptr;
  Box box;  // as drawn: the title bar alone when rolled up
  bool open = false;
  double icon = 0;
};

struct Scene {
  const scanner::MonitorInfo* monitor = nullptr;
  Box work;
  Box room;  // the work area above the dock's band
  std::optional<Box> band;
  std::optional<Box> strip;
  std::optional<Box> card;
  std::vector<DrawnFence> fences;  // in the order drawn, each over the ones before it
};

std::vector<Scene> drawn_scenes(const World& world);

// An open fence's rows of items, and how many of them show whole with their labels: all when no more than the blank
// under the last labels is hidden, else those above the faded lower edge the grid gets while items go on below it.
struct Rows {
  int total = 0;
  int whole = 0;
};
Rows rows_in(double fence_w, double fence_h, std::size_t items, double icon);

// The least height at which an open fence shows one whole row (an empty one: its row-high prompt).
double least_open_height(std::size_t items, double icon);

// The tallest the program makes a fence; one with more rows scrolls by design, not for want of room.
inline constexpr double tallest_fence = 420;

// The tallest free box `width` wide in `room`, `gap` clear of every obstacle and of the room's edges; none when not
// even a sliver is free.
std::optional<Box> tallest_free(const std::vector<Box>& obstacles, const Box& room, double width, double gap);

// How far the point is from the box: none when the box holds it.
double distance_to(const Box& box, scanner::FencePoint point);

// The free box of that size, `gap` clear as above, nearest to `point`.
std::optional<Box> nearest_free(const std::vector<Box>& obstacles, const Box& room, double w, double h,
                                scanner::FencePoint point, double gap);

}  // namespace orivane::layout_test
