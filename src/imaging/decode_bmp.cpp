// stb's BMP reader, compiled here alone and kept private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "imaging/decoders.hpp"

namespace orivane::imaging::detail {

namespace {

// stb fills missing pixel rows with zeros; this refuses a file whose uncompressed pixel data is cut short.
bool pixel_data_truncated(std::span<const std::uint8_t> bytes) {
  // The lengths needed for the fields read below: the file header takes 14 bytes, the core header
  // 12 more, and the compression field of the longer header ends at byte 34.
  constexpr std::size_t core_header_end = 26;
  constexpr std::size_t info_header_end = 34;
  if (bytes.size() < core_header_end) return false;  // stb rejects the header itself
  const std::uint64_t data_offset = read_le(bytes, 10, 4);
  // A header size of 12 marks the older core header, whose width and height are 16 bits each and
  // which has no compression field.
  const bool core_header = read_le(bytes, 14, 4) == 12;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::uint32_t bits = 0;
  if (core_header) {
    width = read_le(bytes, 18, 2);
    height = read_le(bytes, 20, 2);
    bits = read_le(bytes, 24, 2);
  } else {
    if (bytes.size() < info_header_end) return false;
    width = static_cast<std::uint64_t>(
        std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(read_le(bytes, 18, 4)))));
    // A negative height marks rows stored from the top down, and only its size matters here.
    // Widening to 64 bits before abs keeps the lowest 32-bit value from overflowing.
    height = static_cast<std::uint64_t>(
        std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(read_le(bytes, 22, 4)))));
    bits = read_le(bytes, 28, 2);
    const std::uint32_t compression = read_le(bytes, 30, 4);
    constexpr std::uint32_t uncompressed = 0, bit_fields = 3, alpha_bit_fields = 6;
    // The length of compressed data does not follow from the dimensions, so it cannot be judged
    // here.
    if (compression != uncompressed && compression != bit_fields && compression != alpha_bit_fields) return false;
  }
  // Rows are padded to four bytes: 3 pixels of 24 bits make 72 bits, (72 + 31) / 32 is 3, and the
  // row takes 12 bytes.
  const std::uint64_t row_bytes = (width * bits + 31) / 32 * 4;
  return data_offset + row_bytes * height > bytes.size();
}

}  // namespace

core::Result<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  // stb takes the length as an int, so a larger size must be refused before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return core::user_error("image too large: file over 2 GiB");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads the header without decoding pixels, so that the limit can be applied before stb
  // allocates them.
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return corrupt("BMP", stbi_failure_reason());
  }
  if (auto fits = check_dimensions(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), limits);
      !fits) {
    return fits.error();
  }
  if (pixel_data_truncated(bytes)) return corrupt("BMP", "truncated pixel data");
  // The 4 asks for RGBA output, while channels still receives the file's own count, from which the
  // layout is taken. The pointer frees stb's buffer on every return, so the pixels are copied out
  // below.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, 4), &stbi_image_free);
  if (!pixels) return corrupt("BMP", stbi_failure_reason());
  DecodedImage decoded{.layout = channels == 4 ? PixelLayout::rgba : PixelLayout::rgb, .format = ImageFormat::bmp};
  decoded.image = blank_image({static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)});
  std::copy_n(pixels.get(), decoded.image.pixels.size(), decoded.image.pixels.begin());
  return decoded;
}

}  // namespace orivane::imaging::detail
