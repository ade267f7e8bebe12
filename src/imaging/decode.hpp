#pragma once
// Decoding PNG, JPEG, WebP, BMP and ICO bytes into an Image. The decoder is chosen by the file's extension
// and, where the caller allows it, by the bytes' own signature when that fails. Header dimensions are
// checked against a pixel limit before any pixel memory is allocated.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/result.hpp"
#include "imaging/image.hpp"

namespace orivane::imaging {

enum class ImageFormat { png, jpeg, webp, bmp, ico };

enum class FormatChoice { extension_only, extension_then_content };

struct DecodeLimits {
  std::uint64_t max_pixels = 100'000'000;
};

struct DecodedImage {
  Image image;
  PixelLayout layout = PixelLayout::rgba;  // the channels the file carried
  ImageFormat format = ImageFormat::png;
};

// "png", ".PNG", "jpg", "jpeg", "jpe", "jfif", "webp", "bmp", "dib", "ico"; anything else gives nothing.
std::optional<ImageFormat> format_from_extension(std::string_view extension);

// Recognises the format by its signature bytes.
std::optional<ImageFormat> sniff_format(std::span<const std::uint8_t> bytes);

// Errors (code 0) read "unknown image format", "image too large: WxH" or "corrupt <format> image: ...".
core::Result<DecodedImage> decode_image(std::span<const std::uint8_t> bytes, std::string_view extension,
                                        FormatChoice choice, DecodeLimits limits = {});

// Decodes with one known decoder.
core::Result<DecodedImage> decode_as(ImageFormat format, std::span<const std::uint8_t> bytes, DecodeLimits limits = {});

}  // namespace orivane::imaging
