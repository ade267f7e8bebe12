/*
 * Converts a BGRA bitmap in two passes: the first scans every pixel to decide what the alpha bytes
 * mean, the second reorders the channels and corrects alpha and colour by that verdict. The PNG
 * path runs the same conversion and then encodes all four channels.
 */
#include "imaging/icon.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "imaging/encode.hpp"

namespace orivane::imaging {

namespace {

struct AlphaUse {
  bool present = false;
  // Starts true because a single pixel with a colour above its alpha is enough to disprove it.
  bool premultiplied = true;
};

AlphaUse analyse_alpha(std::span<const std::uint8_t> bgra) {
  AlphaUse use;
  for (std::size_t i = 0; i < bgra.size(); i += 4) {
    const std::uint8_t alpha = bgra[i + 3];
    use.present = use.present || alpha != 0;
    use.premultiplied = use.premultiplied && bgra[i] <= alpha && bgra[i + 1] <= alpha && bgra[i + 2] <= alpha;
  }
  return use;
}

// Integer division rounded to nearest; alpha must not be 0. Colour 64 at alpha 128 gives (16320 +
// 64) / 128 = 128.
std::uint8_t unpremultiply(std::uint8_t colour, std::uint8_t alpha) {
  return static_cast<std::uint8_t>(std::min(255u, (colour * 255u + alpha / 2u) / alpha));
}

}  // namespace

core::Result<Image> bgra_to_rgba(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height) {
  Image image = blank_image({width, height});
  // This check also keeps the scan in bounds, since it reads four bytes per step.
  if (bgra.size() != image.pixels.size()) {
    return core::Error{
        0, "bitmap holds " + std::to_string(bgra.size()) + " bytes, not " + std::to_string(image.pixels.size())};
  }
  const AlphaUse alpha = analyse_alpha(bgra);
  for (std::size_t i = 0; i < bgra.size(); i += 4) {
    std::uint8_t* out = image.pixels.data() + i;
    out[0] = bgra[i + 2];
    out[1] = bgra[i + 1];
    out[2] = bgra[i];
    out[3] = alpha.present ? bgra[i + 3] : 255;
    // Alpha 0 would divide by zero, and alpha 255 would leave the colour unchanged.
    if (alpha.present && alpha.premultiplied && out[3] >= 1 && out[3] <= 254) {
      for (int c = 0; c < 3; ++c) out[c] = unpremultiply(out[c], out[3]);
    }
  }
  return image;
}

core::Result<std::vector<std::uint8_t>> icon_png_from_bgra(std::span<const std::uint8_t> bgra, std::uint32_t width,
                                                           std::uint32_t height) {
  auto image = bgra_to_rgba(bgra, width, height);
  if (!image) return image.error();
  return encode_png(*image, PixelLayout::rgba);
}

}  // namespace orivane::imaging
