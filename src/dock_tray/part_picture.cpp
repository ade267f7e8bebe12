/*
 * Separates a drawn button from its flat background and trims the empty border. remove_background
 * estimates an opacity for each pixel and solves for the colour that was laid over the background;
 * crop_to_content looks only at the resulting alpha.
 */
#include "dock_tray/part_picture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orivane::dock_tray {

imaging::Image remove_background(const platform::Bitmap& picture) {
  imaging::Image out = imaging::blank_image({picture.width, picture.height});
  const std::size_t pixels = std::size_t{picture.width} * picture.height;
  if (pixels == 0 || picture.bgra.size() < pixels * 4) return out;
  // The check above also guarantees that a first pixel exists to read.
  const int background[3] = {picture.bgra[2], picture.bgra[1], picture.bgra[0]};  // red, green, blue
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* source = &picture.bgra[i * 4];
    const int value[3] = {source[2], source[1], source[0]};
    double alpha = 0;
    for (int c = 0; c < 3; ++c) {
      // Room is how far a channel can move from the background towards 0 or 255. From 200 down to
      // 100 uses 100 of 200, an opacity of 0.5. The largest share of the three channels wins,
      // since a smaller one would need a colour outside 0..255. The max with 1 avoids 0 / 0 when
      // the background is 255.
      const int room = value[c] < background[c] ? background[c] : 255 - background[c];
      alpha = std::max(alpha, std::abs(value[c] - background[c]) / static_cast<double>(std::max(1, room)));
    }
    alpha = std::min(alpha, 1.0);
    std::uint8_t* pixel = &out.pixels[i * 4];
    pixel[3] = static_cast<std::uint8_t>(std::clamp(std::lround(alpha * 255), 0L, 255L));
    if (alpha <= 0) continue;
    // Undoes the blend value = colour * alpha + background * (1 - alpha): 100 over 200 at 0.5
    // gives (100 - 100) / 0.5 = 0.
    for (int c = 0; c < 3; ++c) {
      // The tiny addition keeps an exact result such as 255 from truncating to 254 through rounding error.
      const double colour = (value[c] - background[c] * (1 - alpha)) / alpha + 1e-9;
      pixel[c] = static_cast<std::uint8_t>(std::clamp(colour, 0.0, 255.0));
    }
  }
  return out;
}

std::optional<imaging::Image> crop_to_content(const imaging::Image& picture) {
  constexpr std::uint8_t content_alpha = 24;
  // Top and left start past the last row and column, so the first content pixel pulls them in.
  std::uint32_t top = picture.height;
  std::uint32_t bottom = 0;
  std::uint32_t left = picture.width;
  std::uint32_t right = 0;
  for (std::uint32_t row = 0; row < picture.height; ++row) {
    for (std::uint32_t column = 0; column < picture.width; ++column) {
      if (picture.pixels[(std::size_t{row} * picture.width + column) * 4 + 3] <= content_alpha) continue;
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, column);
      right = std::max(right, column);
    }
  }
  if (top > bottom) return std::nullopt;
  // The values are unsigned, so 0 - 1 would wrap; the margin stops at the picture's edge instead.
  // Content in rows 0 to 4 of 10 becomes rows 0 to 5.
  top = top > 0 ? top - 1 : 0;
  left = left > 0 ? left - 1 : 0;
  bottom = std::min(bottom + 1, picture.height - 1);
  right = std::min(right + 1, picture.width - 1);
  imaging::Image out = imaging::blank_image({right - left + 1, bottom - top + 1});
  for (std::uint32_t row = 0; row < out.height; ++row) {
    const auto from = picture.pixels.begin() + static_cast<std::ptrdiff_t>(((top + row) * picture.width + left) * 4);
    std::copy(from, from + static_cast<std::ptrdiff_t>(out.width) * 4,
              out.pixels.begin() + static_cast<std::ptrdiff_t>(row) * out.width * 4);
  }
  return out;
}

}  // namespace orivane::dock_tray
