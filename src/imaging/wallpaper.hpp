#pragma once
// The blurred, shrunk copy of the desktop wallpaper that frosted surfaces draw behind themselves.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "imaging/decode.hpp"

namespace orivane::imaging {

// What a frostBlur setting (any value; above 100 counts as 100) asks of the copy.
struct FrostBlurParameters {
  float radius = 0;                 // R, the blur as seen on screen in wallpaper pixels
  std::uint32_t shrink_factor = 0;  // N, R / 2.5 rounded, limited to 2..24
  float sigma = 0;                  // R / N, the blur in the shrunk copy's pixels
  std::uint32_t kernel_length = 0;
};

FrostBlurParameters frost_blur_parameters(std::uint32_t frost_blur);

// Where the copy is shrunk to: the wallpaper's size divided by N, each side raised to at least 32, then
// the wallpaper fitted inside that box.
Size blurred_wallpaper_size(Size wallpaper, std::uint32_t shrink_factor);

struct BlurredWallpaper {
  std::vector<std::uint8_t> png;  // 8-bit RGB
  std::uint32_t width = 0;        // of the wallpaper itself, before shrinking
  std::uint32_t height = 0;
};

// Decodes by extension, then by content; shrinks by area average; drops alpha; blurs; encodes as PNG.
core::Result<BlurredWallpaper> make_blurred_wallpaper(std::span<const std::uint8_t> bytes, std::string_view extension,
                                                      std::uint32_t frost_blur, DecodeLimits limits = {});

}  // namespace orivane::imaging
