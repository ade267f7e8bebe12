/*
 * Turns an icon handle into a PNG data URL. capture_icon_png has the icon drawn on two
 * backgrounds, recover_alpha compares the draws pixel by pixel, and encode_png_data_url packs the
 * result as text; a failed draw or a failed encode gives none.
 */
#include "dock_tray/icon_picture.hpp"

#include <algorithm>

#include "core/base64.hpp"
#include "imaging/encode.hpp"

namespace orivane::dock_tray {

imaging::Image recover_alpha(const platform::Bitmap& on_black, const platform::Bitmap& on_white) {
  imaging::Image out = imaging::blank_image({on_black.width, on_black.height});
  const std::size_t pixels = std::size_t{on_black.width} * on_black.height;
  if (on_black.bgra.size() < pixels * 4 || on_white.bgra.size() < pixels * 4) return out;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* black = &on_black.bgra[i * 4];
    const int white_green = on_white.bgra[i * 4 + 1];
    // The white background shows through by 255 minus alpha: green 100 on black and 155 on white
    // gives 255 - 55 = 200. The max keeps alpha within 255 when the white draw comes out darker.
    const int alpha = 255 - std::max(0, white_green - black[1]);
    std::uint8_t* pixel = &out.pixels[i * 4];
    pixel[3] = static_cast<std::uint8_t>(alpha);
    // A fully transparent pixel has no colour to recover, and the division below would be by zero.
    if (alpha == 0) continue;
    for (int channel = 0; channel < 3; ++channel) {
      const int value = black[2 - channel];  // red, green, blue from B, G, R
      // Adding half of alpha rounds to the nearest value: 100 at alpha 200 gives (25500 + 100) /
      // 200 = 128. The min matters when a channel is brighter than alpha allows.
      pixel[channel] = static_cast<std::uint8_t>(std::min(255, (value * 255 + alpha / 2) / alpha));
    }
  }
  return out;
}

std::optional<std::string> encode_png_data_url(const imaging::Image& picture) {
  const auto png = imaging::encode_png(picture, imaging::PixelLayout::rgba);
  if (!png) return std::nullopt;
  return "data:image/png;base64," + core::base64_encode(*png);
}

std::optional<std::string> capture_icon_png(platform::NotifyArea& area, std::uint64_t icon) {
  const auto width = area.icon_width(icon);
  const std::uint32_t size = width ? std::clamp<std::uint32_t>(*width, 16, 64) : 16;
  const auto on_black = area.draw_icon(icon, size, 0x000000);
  const auto on_white = area.draw_icon(icon, size, 0xFFFFFF);
  if (!on_black || !on_white) return std::nullopt;
  const imaging::Image picture = recover_alpha(*on_black, *on_white);
  bool visible = false;
  for (std::size_t i = 3; i < picture.pixels.size() && !visible; i += 4) visible = picture.pixels[i] != 0;
  if (!visible) return std::nullopt;
  return encode_png_data_url(picture);
}

}  // namespace orivane::dock_tray
