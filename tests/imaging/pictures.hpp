#pragma once
// Small pictures for the imaging tests, made in memory and encoded with the real libraries.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/image.hpp"

namespace orivane::imaging::testing {

// A smooth colour gradient with alpha running from 255 down along the rows when alpha is asked for.
enum class Alpha { opaque, varying };
Image gradient(Size size, Alpha alpha = Alpha::opaque);

Image filled(Size size, std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255);

// Why WebP pictures cannot be made or read in this build, if they cannot; a WebP test skips with this reason.
std::optional<std::string> webp_unavailable();
std::vector<std::uint8_t> webp_lossless(const Image& image);
std::vector<std::uint8_t> bmp_24bit(const Image& image);

// An icon file's picture as a 32-bit bitmap with its alpha, and an icon file listing the pictures given in order.
std::vector<std::uint8_t> icon_bitmap_32bit(const Image& image);
struct IconPicture {
  Size size;
  std::vector<std::uint8_t> bytes;
};
std::vector<std::uint8_t> icon_file(const std::vector<IconPicture>& pictures);

}  // namespace orivane::imaging::testing
