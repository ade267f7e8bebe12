#pragma once
// The stand-in for the pictures of the notification area: icons and the system buttons' client areas are
// described in the world by a shape and its colours, and drawn here onto a fill colour as Windows would draw them.
//
// A description: {"shape": "disc" | "square" | "ring", "color": "#rrggbb", "mark": "#rrggbb" (a dot in the
// middle, optional), "alpha": 0..255 (the shape's opacity, 255 when absent), "background": "#rrggbb" (a window's
// own background, drawn over the fill; none for icons)}.

#include <boost/json.hpp>
#include <cstdint>

#include "platform/shell.hpp"

namespace orivane::platform::sim {

// The description drawn at width by height over an opaque fill of colour 0xRRGGBB, BGRA top-down.
Bitmap draw_tray_picture(const boost::json::object& description, std::uint32_t width, std::uint32_t height,
                         std::uint32_t fill);

}  // namespace orivane::platform::sim
