#pragma once
// The backdrops the pie and the switcher blur behind themselves: a shrunk copy of the screen behind the pop-up,
// written as a PNG file that pages load by path.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/result.hpp"
#include "imaging/image.hpp"
#include "platform/files.hpp"
#include "platform/screen.hpp"

namespace orivane::popups {

// The area (physical pixels) shrunk by `divisor` in each direction, each side at least 1; a divisor below 1
// counts as 1. An empty area, or a screen that gives no copy, gives none. Every alpha byte is 255.
std::optional<imaging::Image> capture_screen_area(platform::Screen& screen, std::int32_t x, std::int32_t y,
                                                  std::int32_t width, std::int32_t height, std::int32_t divisor);

// Encodes the picture as an RGB PNG and puts it at `path` through a temporary twin, so a page loading the file
// never sees half of it. It is made again at every opening, so it is not flushed to disk.
core::Result<void> write_backdrop_png(platform::Files& files, std::string_view path, const imaging::Image& image);

}  // namespace orivane::popups
