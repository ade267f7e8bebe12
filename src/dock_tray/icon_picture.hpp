#pragma once
// Icon pictures for the pages: an icon is drawn once on black and once on white, and the two draws give back
// its colours and its transparency; pictures travel as PNG data URLs.

#include <cstdint>
#include <optional>
#include <string>

#include "imaging/image.hpp"
#include "platform/notify_area.hpp"

namespace orivane::dock_tray {

// The picture whose draws on black and on white (BGRA, same size) are given. A pixel's alpha is 255 minus how
// much brighter its green is on white than on black; its colours are the black draw's, un-premultiplied.
imaging::Image recover_alpha(const platform::Bitmap& on_black, const platform::Bitmap& on_white);

// "data:image/png;base64," and the picture as an 8-bit RGBA PNG; none when it cannot be encoded.
std::optional<std::string> encode_png_data_url(const imaging::Image& picture);

// The icon at its own width (kept within 16..64 pixels, 16 when unknown); none when it cannot be drawn or is
// fully transparent.
std::optional<std::string> capture_icon_png(platform::NotifyArea& area, std::uint64_t icon);

}  // namespace orivane::dock_tray
