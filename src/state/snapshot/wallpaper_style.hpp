#pragma once
// How Windows shows the desktop picture: its path, placement and background colour, read the way the
// snapshot and the watchdog need them (never failing), and whether a Desktop folder may follow a space.

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace orivane::state {

struct WallpaperStyle {
  std::optional<std::string> path;  // present only for a non-empty path of an existing file
  std::string style = "fill";       // fill, fit, stretch, tile, center or span
  std::string color = "#000000";    // the background colour, "#rrggbb" in lower case
};

WallpaperStyle read_wallpaper_style(platform::Platform& platform);

// False when the path lies in a OneDrive folder (the variables OneDrive, OneDriveConsumer and
// OneDriveCommercial, compared as plain lower-cased prefixes).
bool can_sync_desktop(std::string_view path);

}  // namespace orivane::state
