/*
 * Takes a reduced copy of a screen area and stores it as a PNG. The screen does the shrinking
 * during the capture, and the alpha bytes are then made opaque, which lets the encoder drop that
 * channel.
 */
#include "popups/screen_capture.hpp"

#include <algorithm>
#include <string>

#include "imaging/encode.hpp"
#include "overlay/monitor_geometry.hpp"

namespace orivane::popups {

std::optional<imaging::Image> capture_screen_area(platform::Screen& screen, std::int32_t x, std::int32_t y,
                                                  std::int32_t width, std::int32_t height, std::int32_t divisor) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // Keeps a zero divisor from dividing by zero.
  const std::int32_t by = std::max(divisor, 1);
  // Integer division rounds down: 1366 by 4 gives 341, and 3 by 4 gives 0, raised to 1.
  const auto target_width = static_cast<std::uint32_t>(std::max(width / by, 1));
  const auto target_height = static_cast<std::uint32_t>(std::max(height / by, 1));
  // Summed in 64 bits before clamping, since x + width can exceed 32 bits.
  const platform::Rect area{x, y, overlay::clamp_to_screen(std::int64_t{x} + width),
                            overlay::clamp_to_screen(std::int64_t{y} + height)};
  auto copy = screen.capture(area, target_width, target_height);
  // Four bytes a pixel are required exactly, so later steps can trust the dimensions.
  if (!copy || copy->rgba.size() != std::size_t{copy->width} * copy->height * 4 || copy->rgba.empty()) {
    return std::nullopt;
  }
  imaging::Image image{copy->width, copy->height, std::move(copy->rgba)};
  imaging::make_opaque(image);
  return image;
}

core::Result<void> write_backdrop_png(platform::Files& files, std::string_view path, const imaging::Image& image) {
  // The capture is opaque: three channels encode faster and make a smaller file.
  auto png = imaging::encode_png(image, imaging::PixelLayout::rgb);
  if (!png) return png.error();
  // A view into png's buffer, which must outlive the write.
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  // Made again at every opening: replaced whole, never flushed to disk.
  return files.replace_file(path, bytes);
}

}  // namespace orivane::popups
