#pragma once
// The floating ball: a large transparent always-on-top window whose only touchable part, until its page
// sends its own shapes, is a disc in its middle. It sits on the saved ball point when that lies on a connected
// monitor, otherwise near the right edge of the primary monitor's work area, and exists exactly while the
// `showBall` setting is on.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "fences/region.hpp"
#include "platform/types.hpp"
#include "scanner/monitor_info.hpp"
#include "state/desktop.hpp"

namespace orivane::overlay {

struct BallPlacement {
  platform::Point centre;   // physical screen pixels
  double scale = 1;         // of the monitor that holds the centre
  platform::Rect window;    // physical
  fences::RegionRect disc;  // in the window
  bool operator==(const BallPlacement&) const = default;
};

// None without a primary monitor.
std::optional<BallPlacement> place_ball(const std::vector<scanner::MonitorInfo>& monitors,
                                        std::optional<std::array<std::int32_t, 2>> saved);

// Makes the window when the setting is on and there is none, destroys it when the setting is off. Calls run
// one at a time, each on the setting as it is when it runs, so quick toggles end with the last one.
void show_ball_window(const state::Desktop& desktop);

}  // namespace orivane::overlay
