#pragma once
// Where new fences go, how tall they are and whether they stand rolled up: a pure function of the fences and
// widgets already on the monitor and of the space the dock keeps there, so that organising and the fence commands
// place fences alike, none over what a person needs to see (place_new_fences says how).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "config/records.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::scanner {

// Width of every fence made or laid out by the program.
inline constexpr double fence_width = 300;

// How much of a title bar, from its left end, holds its text: the padding and about eight characters.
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

// Where a new fence goes, how tall it is, and whether it stands rolled up there.
struct FencePlace {
  FencePoint at;
  // The fence's height; a rolled-up fence keeps the height it opens to.
  double height = 0;
  // Rolled up (`collapsed`): only its title bar stands, since no free spot holds the fence open.
  bool collapsed = false;
  bool operator==(const FencePlace&) const = default;
};

// A fence to place: the height that shows its items, whether it is rolled up already, and the least height it may
// be cut to where the room is short (first_row_height: a fence cut below its first row shows items without names).
struct FenceRequest {
  double height = 0;
  bool collapsed = false;
  double shortest = least_fence_height;
};

// The height that shows one whole row of items of `icon_size` pixels, labels included: the least a fence the
// program places open is cut to, so that every open fence shows at least its first items with their names.
double first_row_height(std::uint32_t icon_size);

// Where new fences go on a monitor, in order, each fence_width wide. A placed fence covers nothing a person needs
// to see: no other fence's title or items, no widget, no running-apps strip, not the dock's band.
//
// Free means clear of every fence (hidden ones too), widget and running-apps strip there, each grown by a 16-pixel
// margin, inside the work area above the dock's band, 16 pixels in from its edges. A fence is searched for as
// tall as asked, but on the dock's monitor no taller than the room from the column scan's first row down to 16
// pixels above the band, and no shorter than least_fence_height (it scrolls instead). Without an origin each
// fence takes the first free spot of columns scanned from the work area's top-left corner, 12 pixels apart, down
// each in steps of 12 or to the bottom edge of what blocks it (column_scan); with
// one, the free spot nearest to a fence centred on it, in one of the scan's columns or against a neighbour
// (nearest_free).
//
// When the fences do not all fit as tall as asked, they are made shorter alike, all taller ones cut to one
// height, the tallest such height with which every fence stands free, down to the least height, but none below its
// request's `shortest` (organising asks for its first row whole, so an open fence never shows items without their
// names). Where even that
// leaves no room, the last fences are placed rolled up, each in a free spot its title bar fits (grown as a rolled-
// up fence is), as few as lets the others stand open; a person sees the title and opens the fence where they like.
// A fence asked for at a point is rolled up before it is shortened, since a shortened one would take the room the
// titles of fences added after it need. A fence that is already rolled up is placed as such.
//
// Where even a title bar finds no free spot (a monitor with more fences than its area holds, or an area too narrow
// or low for a fence and its margins), each fence in turn stands free where it can, else, in an area too narrow
// for the margins, open where it hides nothing, else rolled up with its title
// bar 4 pixels clear of the fences as drawn and up to the work area's sides and top, else where it hides the least:
// over no widget or strip where the area allows, then the least of any one title of another fence, the least of their
// boxes, open rather than rolled up, the least shortening, and the first in column order or the nearest to the origin.
std::vector<FencePlace> place_new_fences(const config::Config& config, const MonitorInfo& monitor,
                                         const DockSpace& dock, const std::vector<FenceRequest>& requests);

// One new fence of `height`, placed as above, without an origin as one of place_new_fences.
FencePlace place_new_fence(const config::Config& config, const MonitorInfo& monitor, const DockSpace& dock,
                           double height, std::optional<FencePoint> origin = std::nullopt);

}  // namespace orivane::scanner
