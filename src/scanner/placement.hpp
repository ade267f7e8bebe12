#pragma once
// One layout for every fence: every change that may place, size or roll up a fence (organising, a fence made at a
// point or from the dock's menu, an icon size, a monitor added, removed or resized, a fence changed, hidden or
// deleted) ends in lay_out_monitors, which keeps these rules on each monitor:
// - A fence carrying `program_layout` is the program's; any other is the person's, which the program never
//   moves, sizes or rolls up: like the status card while it shows, the running-apps strip and the dock's band it
//   is an obstacle.
//   A full organise makes every fence the program's; one the person had rolled up stays rolled up.
// - Free means 16 px clear of every obstacle and of the program's other fences as drawn, and 16 px inside the work
//   area above the dock's band; free spots are searched among the edges of what stands there, not on a grid.
// - A program fence is as tall as its items need (fence_height) and has a home (`ProgramLayout.home`): the spot it
//   got when it was made or at the last full organise. It stands whole at its home while that is free; else at the
//   free spot nearest to it. A new one takes the spot nearest to the point it was asked for at, else the first free
//   spot of the columns from the top left. Only the homes and what stands on the monitor count, never where the
//   fences stand now: a change and its undo leave every fence where it stood, and laying out again changes nothing.
// - When one of them finds no such spot, all the program's fences on the monitor are laid out again together, by
//   their homes column by column, each at its home where it is free: empty fences roll up first (their bars packed
//   4 px from what is drawn where no free spot is left for them), then open fences are cut alike towards one whole
//   row, then fences roll up, fewest items first; last, each cut or rolled-up fence takes the tallest room left
//   anywhere, a rolled-up one opens where cutting the others to one row, or rolling up one with fewer items, makes
//   room, and a packed bar goes back to a free spot once there is one. So whatever was given up comes back as soon
//   as there is room for it.
// - Where even a title bar finds no free spot, the fences roll up packed closer (4 px apart, then over the top or
//   bottom ends of other bars), never over an open fence nor a title's text or buttons while any spot allows, and
//   the desktop is reported full.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/records.hpp"
#include "scanner/desk_pieces_layout.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::scanner {

// Width of every fence the program lays out.
inline constexpr double fence_width = 300;

// How much of a title bar, from its left end, holds its text: the padding and about eight characters.
inline constexpr double title_in_sight = 120;

// The least height the program gives a fence.
inline constexpr double least_fence_height = 130;

// What the program keeps between a fence it lays out and anything else, and the work area's edges.
inline constexpr double fence_margin = 16;

struct FencePoint {
  double x = 0;
  double y = 0;
  bool operator==(const FencePoint&) const = default;
};

// The height that shows `item_count` icons of `icon_size` pixels (0: the default size) in a fence of
// fence_width as the page lays them out (fence_layout.hpp): the title bar and whole rows of items, each label
// taken as two lines, kept between least_fence_height and 420. A fence with more rows scrolls.
double fence_height(std::size_t item_count, std::uint32_t icon_size);

// The least height an open fence of the program's is cut to: the one that shows its first row of items of
// `icon_size` pixels whole, labels included, above the fade at the lower edge of a fence that scrolls.
double least_open_height(std::size_t item_count, std::uint32_t icon_size);

// The icon size a fence's items are drawn at: its own, else the settings', else 0 (the default size).
std::uint32_t icon_size_of(const config::Fence& fence, const config::Settings& settings);

// The running-apps strip stands this far in from the left edge of the dock's monitor's work area, this wide,
// as the overlay page draws it.
inline constexpr double running_strip_inset = running_strip_layout.inset;
inline constexpr double running_strip_width = running_strip_layout.width;

// What the dock keeps for itself on its monitor, which fences the program lays out keep clear of.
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

// Where a widget (the status card) stands as the page draws it on `monitor`: sized by status_card_layout, its
// stored place kept inside the work area above the dock's band.
WorkArea widget_box(const config::Widget& widget, const MonitorInfo& monitor, const DockSpace& dock);

// What a layout is asked for besides keeping the rules.
struct LayoutChange {
  // "全部重新整理": every fence shown on the monitor becomes the program's and is laid out again.
  bool full = false;
  // Ids of fences just made, still to be placed (they carry `program_layout`).
  std::vector<std::string> added;
  // Where the person asked for the added fence, in the monitor's logical pixels: its title bar goes to the free
  // spot nearest to this point.
  std::optional<FencePoint> asked_at;
};

struct LayoutOutcome {
  bool changed = false;
  // A fence found no free spot even rolled up.
  bool desktop_full = false;
};

// Lays out the fences of `fences` shown on `monitor`, one of `monitors` (see the header's rules); `widgets` of
// every monitor. Fences and widgets of a monitor no longer there show on the primary one, as the pages draw them.
LayoutOutcome lay_out_monitor(std::vector<config::Fence>& fences, const std::vector<config::Widget>& widgets,
                              const config::Settings& settings, const std::vector<MonitorInfo>& monitors,
                              const MonitorInfo& monitor, const DockSpace& dock, const LayoutChange& change);

// Lays out the shown fences on every monitor, and the fences other spaces keep, which show there when their space
// is active again; the change applies to the shown fences.
LayoutOutcome lay_out_monitors(config::Config& config, const std::vector<MonitorInfo>& monitors,
                               const LayoutChange& change = {});

}  // namespace orivane::scanner
