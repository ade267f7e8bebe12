/*
 * Decodes a still WebP to RGBA in two steps: the header supplies size, alpha and animation, and
 * the pixels follow only if these are acceptable.
 */
#include <webp/decode.h>

#include <cstddef>

#include "imaging/decoders.hpp"

namespace orivane::imaging::detail {

core::Result<DecodedImage> decode_webp(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) {
    return corrupt("WebP", "unreadable header");
  }
  // The one-call decoder used below handles single pictures, so animations get an error of their
  // own.
  if (features.has_animation) return core::user_error("unsupported WebP: animated");
  if (auto fits = check_dimensions(static_cast<std::uint32_t>(features.width),
                                   static_cast<std::uint32_t>(features.height), limits);
      !fits) {
    return fits.error();
  }
  DecodedImage decoded{.layout = features.has_alpha ? PixelLayout::rgba : PixelLayout::rgb,
                       .format = ImageFormat::webp};
  decoded.image =
      blank_image({static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)});
  // Bytes per row without padding; the buffer size is passed as well, so libwebp fails instead of
  // writing beyond its end.
  const int stride = features.width * 4;
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), decoded.image.pixels.data(), decoded.image.pixels.size(),
                          stride)) {
    return corrupt("WebP", "undecodable data");
  }
  return decoded;
}

}  // namespace orivane::imaging::detail
