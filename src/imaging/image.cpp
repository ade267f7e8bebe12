/*
 * Small helpers that rely on the four-byte pixel, with alpha at offset 3.
 */
#include "imaging/image.hpp"

#include <cstddef>

namespace orivane::imaging {

bool has_alpha(PixelLayout layout) { return layout == PixelLayout::gray_alpha || layout == PixelLayout::rgba; }

Image blank_image(Size size) {
  // Widening before multiplying keeps the byte count from wrapping at 32 bits where size_t is
  // larger.
  return Image{size.width, size.height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(size.width) * size.height * 4)};
}

void make_opaque(Image& image) {
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
}

}  // namespace orivane::imaging
