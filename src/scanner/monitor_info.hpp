#pragma once
// One monitor as the desktop code sees it: where it is in physical pixels, its overlay window's label,
// and its work area in the overlay's logical pixels, where fences are placed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::scanner {

// A rectangle in an overlay's logical pixels, relative to its monitor's top-left corner.
struct WorkArea {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  bool operator==(const WorkArea&) const = default;
};

struct MonitorInfo {
  std::string name;   // the device name, or "display-" and the monitor's position
  std::string label;  // the overlay window's label, "overlay-" and the same position
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  double scale = 1;  // DPI / 96
  WorkArea work;
  bool primary = false;
  bool operator==(const MonitorInfo&) const = default;
};

// The snapshot's form: the work area as [x, y, w, h].
const core::json::Record<MonitorInfo>& json_record(std::type_identity<MonitorInfo>);

// The first monitor marked primary, else the first one; none for an empty list.
const MonitorInfo* primary_monitor(const std::vector<MonitorInfo>& monitors);

// The monitor of that name, else (none named, or gone) the primary one, as the pages show what belongs to a monitor.
const MonitorInfo* named_or_primary(const std::vector<MonitorInfo>& monitors, std::optional<std::string_view> name);

}  // namespace orivane::scanner

namespace orivane::core::json {

// A work area as [x, y, w, h].
template <>
struct Rule<scanner::WorkArea> : TupleFormRule<Rule<scanner::WorkArea>, scanner::WorkArea, std::array<double, 4>> {
  static Tuple to_tuple(const scanner::WorkArea& area) { return {area.x, area.y, area.w, area.h}; }
  static scanner::WorkArea from_tuple(const Tuple& values) { return {values[0], values[1], values[2], values[3]}; }
};

}  // namespace orivane::core::json
