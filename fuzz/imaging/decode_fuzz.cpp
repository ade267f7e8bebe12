// Arbitrary bytes through every decoder: a failure must come back as an error value, never a crash,
// and a decoded image must hold exactly its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "imaging/decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orivane::imaging;
  const std::span<const std::uint8_t> bytes(data, size);
  // A smaller pixel limit keeps each run fast; the header checks are the same.
  const DecodeLimits limits{.max_pixels = 4'000'000};
  for (ImageFormat format : {ImageFormat::png, ImageFormat::jpeg, ImageFormat::webp, ImageFormat::bmp}) {
    const auto decoded = decode_as(format, bytes, limits);
    if (decoded && decoded->image.pixels.size() != std::size_t{decoded->image.width} * decoded->image.height * 4) {
      std::abort();
    }
  }
  return 0;
}
