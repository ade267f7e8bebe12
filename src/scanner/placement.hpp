#pragma once
// Where a new fence goes and how tall it is: a pure function of the fences and widgets already on the
// monitor and of the space the dock keeps there, so that organising and the fence commands place fences alike.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "config/records.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::scanner {

// Width of every fence made or laid out by the program.
inline constexpr double fence_width = 300;

// How much of a title bar, from its left end, a fence placed where nothing is free leaves uncovered: the
// padding and about eight characters of the title.
inline constexpr double title_in_sight = 120;

// The least height the program gives a fence.
inline constexpr double least_fence_height = 130;

struct FencePoint {
  double x = 0;
  double y = 0;
  bool operator==(const FencePoint&) const = default;
};

// The height that shows `item_count` icons of `icon_size` pixels (0: the default size) in a fence of
// fence_width as the page lays them out (fence_layout.hpp): the title bar and whole rows of items, each label
// taken as two lines, kept between least_fence_height and 420. A fence with more rows scrolls.
double fence_height(std::size_t item_count, std::uint32_t icon_size);

// The icon size a fence's items are drawn at: its own, else the settings', else 0 (the default size).
std::uint32_t icon_size_of(const config::Fence& fence, const config::Settings& settings);

// The running-apps strip stands this far in from the left edge of the dock's monitor's work area, this wide,
// as the overlay page draws it.
inline constexpr double running_strip_inset = 12;
inline constexpr double running_strip_width = 58;

// What the dock keeps for itself on its monitor, which fences the program places keep clear of.
struct DockSpace {
  // The column the running-apps strip may take: the whole height beside the left edge, since the strip grows
  // and moves with the running programs.
  std::optional<WorkArea> running_strip;
  // The band across the bottom of the work area kept for the dock (dock_reserve.hpp).
  std::optional<WorkArea> band;
  bool operator==(const DockSpace&) const = default;
};

// The dock's space on `monitor`: none on a monitor other than the dock's (the one `dockMonitor` names, else the
// primary one, as the page chooses).
DockSpace dock_space(const config::Settings& settings, const std::vector<MonitorInfo>& monitors,
                     const MonitorInfo& monitor);

// Where a new fence goes, and how tall it is there.
struct FencePlace {
  FencePoint at;
  double height = 0;
  bool operator==(const FencePlace&) const = default;
};

// Where a new fence of fence_width by `height` goes on the monitor: a spot that collides with no fence, widget
// or running-apps strip there (each grown by a 16-pixel margin) and lies in the work area above the dock's
// band, 16 pixels clear of it. With an origin: the free spot nearest to a fence centred on it, searched in
// rings; without one: the first free spot of columns scanned from the work area's top-left corner.
// On the dock's monitor a fence taller than the room above the band (from the column scan's first row down to
// 16 pixels above the band) is shortened to that room, so that none of its items lies out of reach under the
// dock (it scrolls instead), but never below least_fence_height.
// When no spot is free, the fence may cover other fences' items but keeps their titles in sight. It takes a
// spot of the column scan's grid in the work area above the dock's band, clear of the strip where the area
// leaves room beside it, with the whole fence inside that area (on the dock's monitor shortened where it stands
// lower, down to the least height), or only its title bar where even so it does not fit: one that covers none
// of the other fences' title texts (the start of each title bar, title_in_sight wide) and is not shortened, the
// first in column order or, with an origin, the one nearest to the fence centred on it. Else the one that
// hides the least: the smallest share of any one title, then the least shortening, then the least title text
// in all (see covered_titles.hpp). Fences placed one after another this way cascade down the columns, each
// drawn over the one before it below that one's title.
FencePlace place_new_fence(const config::Config& config, const MonitorInfo& monitor, const DockSpace& dock,
                           double height, std::optional<FencePoint> origin = std::nullopt);

}  // namespace orivane::scanner
