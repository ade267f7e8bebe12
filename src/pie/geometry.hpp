#pragma once
// Where the pie goes: the size of its window and disc on the monitor under the cursor, the disc pulled in so
// that the whole window stays on the monitor, the side the running-applications list takes, and the window
// region that cuts the window to the disc. Pure arithmetic in physical pixels, so it can be tested by tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/windows.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::pie {

// The pie window's size in logical pixels at 100 %, and the width with the running-applications list.
inline constexpr std::int32_t pie_base_diameter = 360;
inline constexpr std::int32_t running_layout_width = 1000;
// How far the disc rests from the cursor in the running layout (the page slides it there).
inline constexpr std::int32_t running_slide = 180;

// The disc's outer radius at 100 % for a ring style: 130 "compact", 152 "dial", 170 for any other.
std::int32_t pie_radius(std::string_view style);

// Rounded to the nearest integer with halves away from zero, saturated to 32 bits; not a number gives 0.
std::int32_t round_pixels(double value);

struct PieLook {
  std::uint32_t size_percent = 100;
  std::string_view style = "ring";
  bool running = false;  // the list of running applications beside the disc
};

struct PiePlacement {
  platform::Point origin;  // the window's top-left corner
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  platform::Point centre;   // where the disc rests
  std::int32_t radius = 0;  // the disc's outer radius
  std::int32_t half = 0;    // half the window's height
  std::string side;         // "" without the list, else the side the list takes: "left" or "right"
  bool operator==(const PiePlacement&) const = default;
};

PiePlacement place_pie(platform::Point cursor, const scanner::MonitorInfo& monitor, const PieLook& look);

// The disc as a window region (the dial with its ring cut out and its hub put back); none with the running
// list, whose page sets its own region.
std::optional<platform::Region> pie_region(const PiePlacement& placement, const PieLook& look, double scale);

// The run bar: pinned to the top-left of the monitor's work area, at most 440 logical pixels wide and as tall
// as the work area, but always a pixel short of the monitor's height.
inline constexpr double runbar_max_width = 440;

struct RunbarPlacement {
  platform::Point origin;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const RunbarPlacement&) const = default;
};

RunbarPlacement place_runbar(const scanner::MonitorInfo& monitor);

}  // namespace orivane::pie
