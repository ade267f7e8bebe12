#pragma once
// The program's own copy of a picture chosen as a fence background: GIF kept byte for byte (animation
// and all), anything else decoded, reduced to at most 1600 pixels on its longer side, and stored as PNG
// when it has an alpha channel or as JPEG of quality 75 when it has none.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace orivane::imaging {

inline constexpr std::uint32_t fence_background_max_side = 1600;

struct FenceBackground {
  std::vector<std::uint8_t> bytes;
  std::string extension;  // "gif", "png" or "jpg", without the dot
};

// extension is the picked file's, with or without its dot, in any case; the decoder is chosen by it alone.
core::Result<FenceBackground> make_fence_background(std::span<const std::uint8_t> bytes, std::string_view extension);

}  // namespace orivane::imaging
