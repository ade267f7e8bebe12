#pragma once
// The stand-in for the pictures of the notification area: icons and the system buttons' client areas are
// described in the world by a shape and its colours (TrayPictureEntry), and drawn here onto a fill colour as Windows
// would draw them.

#include <cstdint>

#include "platform/shell.hpp"
#include "platform/sim/entries/tray_icon_entry.hpp"

namespace orivane::platform::sim {

// The description drawn at width by height over an opaque fill of colour 0xRRGGBB, BGRA top-down.
Bitmap draw_tray_picture(const TrayPictureEntry& description, std::uint32_t width, std::uint32_t height,
                         std::uint32_t fill);

}  // namespace orivane::platform::sim
