// WebP test pictures made with libwebp, which the Linux build links.
#include <webp/encode.h>

#include <cstddef>

#include "imaging/pictures.hpp"

namespace orivane::imaging::testing {

std::optional<std::string> webp_unavailable() { return std::nullopt; }

std::vector<std::uint8_t> webp_lossless(const Image& image) {
  std::uint8_t* output = nullptr;
  const std::size_t size =
      WebPEncodeLosslessRGBA(image.pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                             static_cast<int>(image.width * 4), &output);
  std::vector<std::uint8_t> bytes(output, output + size);
  WebPFree(output);
  return bytes;
}

}  // namespace orivane::imaging::testing
