#pragma once
// Where a new fence goes and how tall it is: a pure function of the fences and widgets already on the
// monitor, so that organising and the fence commands place fences alike.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "config/records.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::scanner {

// Width of every fence made or laid out by the program.
inline constexpr double fence_width = 300;

struct FencePoint {
  double x = 0;
  double y = 0;
  bool operator==(const FencePoint&) const = default;
};

// The height that shows `item_count` icons of `icon_size` pixels in a fence of fence_width: whole rows of
// icons plus the title, kept between 130 and 420.
double fence_height(std::size_t item_count, std::uint32_t icon_size);

// The top-left corner for a new fence of fence_width by `height` on the monitor that collides with no fence
// or widget there (each grown by a 16-pixel margin). With an origin: the free spot nearest to a fence
// centred on it, searched in rings; without one: the first free spot of columns scanned from the work
// area's top-left corner. When nothing fits, 40 pixels in from the work area's corner.
FencePoint place_new_fence(const config::Config& config, const MonitorInfo& monitor, double height,
                           std::optional<FencePoint> origin = std::nullopt);

}  // namespace orivane::scanner
