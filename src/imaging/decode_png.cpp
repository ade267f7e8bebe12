/*
 * Decodes a PNG through libpng's simplified interface: the header gives the size and layout, and
 * the pixels are read only once the size is accepted.
 */
#include <png.h>

#include <cstddef>

#include "imaging/decoders.hpp"

namespace orivane::imaging::detail {

namespace {

PixelLayout layout_of(png_uint_32 format) {
  const bool colour = (format & PNG_FORMAT_FLAG_COLOR) != 0;
  const bool alpha = (format & PNG_FORMAT_FLAG_ALPHA) != 0;  // an alpha channel or a tRNS chunk
  if (colour) return alpha ? PixelLayout::rgba : PixelLayout::rgb;
  return alpha ? PixelLayout::gray_alpha : PixelLayout::gray;
}

}  // namespace

core::Result<DecodedImage> decode_png(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return corrupt("PNG", png.message);
  if (auto fits = check_dimensions(png.width, png.height, limits); !fits) {
    // A successful start leaves libpng holding memory that finishing the read would release, so an
    // early return must free it.
    png_image_free(&png);
    return fits.error();
  }
  DecodedImage decoded{.layout = layout_of(png.format), .format = ImageFormat::png};
  // Replaces the file's own format, already recorded in the layout, to request 8-bit RGBA output.
  png.format = PNG_FORMAT_RGBA;
  decoded.image = blank_image({png.width, png.height});
  if (!png_image_finish_read(&png, nullptr, decoded.image.pixels.data(), 0, nullptr)) {
    return corrupt("PNG", png.message);
  }
  return decoded;
}

}  // namespace orivane::imaging::detail
