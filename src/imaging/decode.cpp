/*
 * Chooses a decoder for a block of bytes and holds the helpers the decoders share. The extension's
 * decoder is tried first; when it fails or the extension is unknown, the signature may choose
 * another if the caller permits it. Both routes go through decode_as, so a format is added there,
 * in the extension list and in the signature test.
 */
#include "imaging/decode.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "imaging/decoders.hpp"
#include "imaging/extension.hpp"

namespace orivane::imaging {

namespace detail {

core::Result<void> check_dimensions(std::uint64_t width, std::uint64_t height, DecodeLimits limits) {
  if (width == 0 || height == 0) return core::user_error("image has no pixels");
  // Division avoids the overflow a product could have, and height is already known not to be zero.
  // At the default limit a height of 30000 allows widths up to 3333, so 3334 is refused.
  if (width > limits.max_pixels / height) {
    return core::user_error("image too large: " + std::to_string(width) + "x" + std::to_string(height));
  }
  return core::ok();
}

core::Error corrupt(std::string_view format, std::string_view reason) {
  return core::user_error("corrupt " + std::string(format) + " image: " + std::string(reason));
}

std::uint32_t read_le(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
  std::uint32_t value = 0;
  // The first byte is the lowest: 28 01 in hexadecimal reads as 0x128. The size must not exceed 4,
  // the width of the result.
  for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

}  // namespace detail

std::optional<ImageFormat> format_from_extension(std::string_view extension) {
  const std::string ext = normalized_extension(extension);
  if (ext == "png") return ImageFormat::png;
  if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif") return ImageFormat::jpeg;
  if (ext == "webp") return ImageFormat::webp;
  if (ext == "bmp" || ext == "dib") return ImageFormat::bmp;
  if (ext == "ico") return ImageFormat::ico;
  return std::nullopt;
}

std::optional<ImageFormat> sniff_format(std::span<const std::uint8_t> bytes) {
  const auto starts_with = [&](std::size_t offset, std::string_view signature) {
    // The length test comes first, so input that is short or empty just fails to match.
    return bytes.size() >= offset + signature.size() &&
           std::memcmp(bytes.data() + offset, signature.data(), signature.size()) == 0;
  };
  if (starts_with(0, "\x89PNG\r\n\x1a\n")) return ImageFormat::png;
  if (starts_with(0, "\xff\xd8\xff")) return ImageFormat::jpeg;
  // RIFF also wraps other kinds of media, so the type at byte 8, after the four size bytes, has to
  // match too.
  if (starts_with(0, "RIFF") && starts_with(8, "WEBP")) return ImageFormat::webp;
  if (starts_with(0, "BM")) return ImageFormat::bmp;
  // The length is given because the text begins with a zero byte, which would otherwise end it at
  // once.
  if (starts_with(0, std::string_view("\0\0\1\0", 4))) return ImageFormat::ico;
  return std::nullopt;
}

core::Result<DecodedImage> decode_as(ImageFormat format, std::span<const std::uint8_t> bytes, DecodeLimits limits) {
  switch (format) {
    case ImageFormat::png:
      return detail::decode_png(bytes, limits);
    case ImageFormat::jpeg:
      return detail::decode_jpeg(bytes, limits);
    case ImageFormat::webp:
      return detail::decode_webp(bytes, limits);
    case ImageFormat::bmp:
      return detail::decode_bmp(bytes, limits);
    case ImageFormat::ico:
      return detail::decode_ico(bytes, limits);
  }
  return core::user_error("unknown image format");
}

core::Result<DecodedImage> decode_image(std::span<const std::uint8_t> bytes, std::string_view extension,
                                        FormatChoice choice, DecodeLimits limits) {
  const auto by_extension = format_from_extension(extension);
  std::optional<core::Error> extension_failure;
  if (by_extension) {
    auto decoded = decode_as(*by_extension, bytes, limits);
    // A success ends the search here, so the content is examined only after a failure or for an
    // unknown extension.
    if (decoded || choice == FormatChoice::extension_only) return decoded;
    extension_failure = decoded.error();
  }
  if (choice == FormatChoice::extension_then_content) {
    const auto by_content = sniff_format(bytes);
    // A JPEG named ".png" is decoded here as JPEG. When the signature agrees with the extension,
    // the same decoder would only fail again, so its first error is kept.
    if (by_content && by_content != by_extension) return decode_as(*by_content, bytes, limits);
  }
  // The extension's decoder says more about what is wrong than a failed guess would.
  if (extension_failure) return *extension_failure;
  return core::user_error("unknown image format");
}

}  // namespace orivane::imaging
