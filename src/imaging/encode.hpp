#pragma once
// Encoding an Image as PNG (8 bits per channel, in the layout asked for) or as baseline JPEG.

#include <cstdint>
#include <vector>

#include "core/result.hpp"
#include "imaging/image.hpp"

namespace orivane::imaging {

// gray and gray_alpha take the red channel as the grey value; rgb drops alpha.
core::Result<std::vector<std::uint8_t>> encode_png(const Image& image, PixelLayout layout);

// Alpha is dropped. Quality 75 uses the standard's example tables at half scale.
core::Result<std::vector<std::uint8_t>> encode_jpeg(const Image& image, int quality);

}  // namespace orivane::imaging
