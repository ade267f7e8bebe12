/*
 * Writes an Image as PNG through libpng's simplified API. The requested layout selects both the
 * libpng format and the RGBA channels to keep, so the packed buffer and the declared format come
 * from the same table entry and agree.
 */
#include <png.h>

#include <cstddef>

#include "imaging/encode.hpp"

namespace orivane::imaging {

namespace {

struct PngLayout {
  png_uint_32 format;
  std::size_t channels;
  int source_channels[4];  // which RGBA channel feeds each output channel
};

PngLayout png_layout(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::gray:
      return {PNG_FORMAT_GRAY, 1, {0}};
    case PixelLayout::gray_alpha:
      return {PNG_FORMAT_GA, 2, {0, 3}};
    case PixelLayout::rgb:
      return {PNG_FORMAT_RGB, 3, {0, 1, 2}};
    case PixelLayout::rgba:
      break;
  }
  return {PNG_FORMAT_RGBA, 4, {0, 1, 2, 3}};
}

// Pixel i's channels land side by side: for gray_alpha, pixel 2 fills packed[4] from pixels[8] (R)
// and packed[5] from pixels[11] (A). Gray layouts read R alone and ignore G and B.
std::vector<std::uint8_t> packed_pixels(const Image& image, const PngLayout& layout) {
  if (layout.channels == 4) return image.pixels;
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  std::vector<std::uint8_t> packed(count * layout.channels);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t c = 0; c < layout.channels; ++c) {
      packed[i * layout.channels + c] = image.pixels[i * 4 + static_cast<std::size_t>(layout.source_channels[c])];
    }
  }
  return packed;
}

}  // namespace

// All four layouts have a libpng format above, so the stored layout is the requested one.
PixelLayout stored_png_layout(PixelLayout layout) { return layout; }

core::Result<std::vector<std::uint8_t>> encode_png(const Image& image, PixelLayout layout) {
  const PngLayout png_format = png_layout(layout);
  const std::vector<std::uint8_t> pixels = packed_pixels(image, png_format);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = image.width;
  png.height = image.height;
  png.format = png_format.format;
  // One pass into a buffer of the largest size the picture can take: measuring first would compress it twice.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::vector<std::uint8_t> encoded(size);
  // size goes in as the buffer's capacity and comes back as the bytes written, hence the resize
  // below. The row stride of 0 tells libpng that rows are tightly packed.
  if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, pixels.data(), 0, nullptr)) {
    return core::user_error(std::string("PNG encoding failed: ") + png.message);
  }
  encoded.resize(size);
  return encoded;
}

}  // namespace orivane::imaging
