#pragma once
// Encoding an Image as PNG (8 bits per channel, in the layout asked for) or as baseline JPEG.

#include <cstdint>
#include <vector>

#include "core/result.hpp"
#include "imaging/image.hpp"

namespace orivane::imaging {

// gray and gray_alpha take the red channel as the grey value; rgb drops alpha.
core::Result<std::vector<std::uint8_t>> encode_png(const Image& image, PixelLayout layout);

// The layout encode_png stores for the one asked for: the system's PNG encoder on Windows has no grey with alpha and
// stores those pictures as RGBA; every other layout is kept as asked.
PixelLayout stored_png_layout(PixelLayout layout);

// Alpha is dropped. Quality 75 uses the standard's example tables at half scale.
core::Result<std::vector<std::uint8_t>> encode_jpeg(const Image& image, int quality);

}  // namespace orivane::imaging
