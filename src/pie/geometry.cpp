/*
 * Works out where the pie and the run bar go, in physical pixels. Logical sizes are multiplied by
 * the monitor's scale, and for the pie by the user's size percentage too, then rounded; positions
 * are computed in 64 bits and saturated to 32 only when stored. The placement made for the pie is
 * later the input for its window region, so both must be given the same look and scale.
 */
#include "pie/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orivane::pie {
namespace {

constexpr std::int32_t dial_cut_radius = 88;
constexpr std::int32_t dial_hub_radius = 36;

std::int32_t saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t unsigned_size(std::int32_t value) { return value < 0 ? 0 : static_cast<std::uint32_t>(value); }

// One axis when the disc alone is placed: the cursor kept far enough from both edges, or the monitor's middle
// when the monitor is no larger than the disc. 64-bit, so monitors far out on the desktop cannot overflow.
std::int64_t centre_on_axis(std::int64_t cursor, std::int64_t start, std::int64_t length, std::int64_t diameter) {
  // A 360 pixel disc on an axis from 0 to 1920 keeps its centre between 180 and 1740, so a cursor
  // at 10 gives 180. The length test also keeps the lower clamp bound from passing the upper one,
  // which std::clamp requires.
  const std::int64_t half = diameter / 2;
  if (length > diameter) return std::clamp(cursor, start + half, start + length - half);
  return start + length / 2;
}

platform::RegionShape disc(std::int32_t centre, std::int32_t radius, platform::RegionShape::Op op) {
  // The extra pixel gives the box an odd width, so the disc is symmetrical about its centre pixel:
  // centre 180 and radius 170 give 10 to 351.
  return {.kind = platform::RegionShape::Kind::ellipse,
          .rect = {centre - radius, centre - radius, centre + radius + 1, centre + radius + 1},
          .op = op};
}

}  // namespace

std::int32_t pie_radius(std::string_view style) {
  if (style == "compact") return 130;
  if (style == "dial") return 152;
  return 170;
}

std::int32_t round_pixels(double value) {
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast, because converting a double outside the range of the
  // integer type is undefined behaviour.
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(std::round(value));
}

PiePlacement place_pie(platform::Point cursor, const scanner::MonitorInfo& monitor, const PieLook& look) {
  const double factor = look.size_percent / 100.0 * monitor.scale;
  const std::int32_t diameter = round_pixels(pie_base_diameter * factor);
  const std::int32_t half = diameter / 2;
  PiePlacement out;
  out.half = half;
  // At 125 % in all, the diameter is 450, half is 225 and the default radius 212.5 rounds to 213.
  // The cap keeps the disc inside its window whatever the rounding does.
  out.radius = std::min(round_pixels(pie_radius(look.style) * factor), half);
  out.height = unsigned_size(diameter);
  const std::int64_t cy = centre_on_axis(cursor.y, monitor.y, monitor.h, diameter);
  out.centre.y = saturate(cy);
  out.origin.y = saturate(cy - half);

  if (!look.running) {
    const std::int64_t cx = centre_on_axis(cursor.x, monitor.x, monitor.w, diameter);
    out.centre.x = saturate(cx);
    out.origin.x = saturate(cx - half);
    out.width = unsigned_size(diameter);
    return out;
  }
  const std::int64_t layout = round_pixels(running_layout_width * factor);
  const std::int64_t slide = round_pixels(running_slide * factor);
  const std::int64_t leftmost = monitor.x;
  // On a monitor narrower than the layout both bounds become the left edge, so the window starts
  // there and runs over the right side.
  const std::int64_t rightmost = monitor.x + std::max<std::int64_t>(std::int64_t{monitor.w} - layout, 0);
  // Unclamped, the disc's first drawn place (before the page slides it) is centred on the cursor.
  std::int64_t left = 0;
  std::int64_t cx = 0;
  // The list goes to the right if the layout fits there. At factor 1 on a monitor from 0 to 1920,
  // a cursor at 500 would end the window at 1140, so left is 140 and the disc rests at 320. A
  // cursor at 1800 would end it at 2440, so the list goes left: 1160 is clamped to 920 and the
  // disc rests at 1740.
  if (cursor.x - slide - half + layout <= std::int64_t{monitor.x} + monitor.w) {
    left = std::clamp(cursor.x - slide - half, leftmost, rightmost);
    cx = left + half;
    out.side = "right";
  } else {
    left = std::clamp(cursor.x + slide + half - layout, leftmost, rightmost);
    cx = left + layout - half;
    out.side = "left";
  }
  out.origin.x = saturate(left);
  out.centre.x = saturate(cx);
  out.width = unsigned_size(saturate(layout));
  return out;
}

std::optional<platform::Region> pie_region(const PiePlacement& placement, const PieLook& look, double scale) {
  if (look.running) return std::nullopt;
  using Op = platform::RegionShape::Op;
  // Region coordinates count from the window's corner, and without the list the window is square,
  // so half serves both axes.
  const std::int32_t centre = placement.half;
  platform::Region region{disc(centre, placement.radius, Op::add)};
  if (look.style == "dial") {
    const double factor = look.size_percent / 100.0 * scale;
    region.push_back(disc(centre, round_pixels(dial_cut_radius * factor), Op::subtract));
    // The hub must follow the cut, which would otherwise remove it.
    region.push_back(disc(centre, round_pixels(dial_hub_radius * factor), Op::add));
  }
  return region;
}

RunbarPlacement place_runbar(const scanner::MonitorInfo& monitor) {
  const double k = monitor.scale;
  const auto& work = monitor.work;
  RunbarPlacement out;
  // The work area is in logical pixels relative to the monitor, so it is scaled before the
  // monitor's physical origin is added.
  out.origin = {saturate(std::int64_t{monitor.x} + round_pixels(work.x * k)),
                saturate(std::int64_t{monitor.y} + round_pixels(work.y * k))};
  // The cap applies before scaling: at scale 1.5 the bar is at most 660 physical pixels wide.
  out.width = unsigned_size(round_pixels(std::min(work.w, runbar_max_width) * k));
  // A window as tall as the monitor would count as full-screen to the system.
  out.height = std::min(unsigned_size(std::max(monitor.h - 1, 0)), unsigned_size(round_pixels(work.h * k)));
  return out;
}

}  // namespace orivane::pie
