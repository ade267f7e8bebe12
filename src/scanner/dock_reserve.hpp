#pragma once
// How much of its monitor's work area the dock keeps for itself, in logical pixels: a band across the bottom,
// as tall as the bar, the gap under it, a clearance above it and, while the dock holds the notification area,
// the tray row's band. The overlay page sizes the dock and keeps its status card, corner button and running
// strip above that band by these numbers (they reach it as `dockReserveLayout` in the generated record types),
// and the fences the program places keep clear of it (placement.hpp), so the two cannot drift.

#include <array>
#include <string_view>
#include <utility>

#include "config/records.hpp"

namespace orivane::scanner {

struct DockReserveLayout {
  // The dock's icon size: the setting (0: default_icon) kept between least_icon and most_icon, and no larger
  // than what the work area's width less width_kept gives each of icons_across icons.
  double least_icon = 32;
  double most_icon = 72;
  double default_icon = 48;
  double width_kept = 122;
  double icons_across = 5;
  // The bar is this much taller than its icons.
  double bar_padding = 18;
  // The gap under the bar: the setting (default_bottom_gap before the page has any), at most most_bottom_gap,
  // and never so large that less than height_kept of the work area stays above the bar.
  double default_bottom_gap = 10;
  double most_bottom_gap = 160;
  double height_kept = 190;
  // Kept free above the bar, and the tray row's band over it whenever the setting puts the notification area
  // into the dock (even before the row first shows, so that nothing above it jumps when it comes).
  double above_bar = 12;
  double tray_band = 30;
};

inline constexpr DockReserveLayout dock_reserve_layout;

// The page's name of each number, in the order the generated file lists them.
inline constexpr std::array<std::pair<std::string_view, double DockReserveLayout::*>, 11> dock_reserve_page_names{{
    {"leastIcon", &DockReserveLayout::least_icon},
    {"mostIcon", &DockReserveLayout::most_icon},
    {"defaultIcon", &DockReserveLayout::default_icon},
    {"widthKept", &DockReserveLayout::width_kept},
    {"iconsAcross", &DockReserveLayout::icons_across},
    {"barPadding", &DockReserveLayout::bar_padding},
    {"defaultBottomGap", &DockReserveLayout::default_bottom_gap},
    {"mostBottomGap", &DockReserveLayout::most_bottom_gap},
    {"heightKept", &DockReserveLayout::height_kept},
    {"aboveBar", &DockReserveLayout::above_bar},
    {"trayBand", &DockReserveLayout::tray_band},
}};

// The height of the band the dock keeps at the bottom of a work area of that width and height.
double dock_reserve(const config::Settings& settings, double work_width, double work_height);

}  // namespace orivane::scanner
