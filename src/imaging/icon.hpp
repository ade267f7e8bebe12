#pragma once
// Turning a 32-bit BGRA bitmap from the shell (icons, screen captures, menu images) into RGBA, and the
// icon cache's PNG from it.

#include <cstdint>
#include <span>
#include <vector>

#include "core/result.hpp"
#include "imaging/image.hpp"

namespace orivane::imaging {

// bgra holds width * height pixels, top-down, bytes B, G, R, A. A bitmap whose alpha is zero everywhere
// has none and becomes opaque; one whose colours never exceed their alpha is premultiplied and is
// un-premultiplied; any other is taken as it is.
core::Result<Image> bgra_to_rgba(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height);

// The icon cache's file content: an 8-bit RGBA PNG of the bitmap's size.
core::Result<std::vector<std::uint8_t>> icon_png_from_bgra(std::span<const std::uint8_t> bgra, std::uint32_t width,
                                                           std::uint32_t height);

}  // namespace orivane::imaging
