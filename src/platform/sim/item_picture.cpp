#include "platform/sim/item_picture.hpp"

#include <algorithm>

namespace orivane::platform::sim {

Bitmap item_picture(PictureKind kind, std::string_view type, std::uint32_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : type) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x100000001b3ull;
  }
  std::uint8_t red = static_cast<std::uint8_t>(64 + (hash & 0x7F));
  std::uint8_t green = static_cast<std::uint8_t>(64 + ((hash >> 8) & 0x7F));
  std::uint8_t blue = static_cast<std::uint8_t>(64 + ((hash >> 16) & 0x7F));
  if (kind == PictureKind::folder) {
    red = 0xF4, green = 0xC5, blue = 0x42;
  }
  Bitmap out{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4, 0)};
  const std::uint32_t margin = size / 8;
  // A folder's tab: the top band is only drawn on its left half.
  const std::uint32_t tab_bottom = kind == PictureKind::folder ? margin + size / 8 : margin;
  // Rounded corners, as the shell's own tiles have them; a shell entry's tile has a white ring.
  const std::int64_t low = margin;
  const std::int64_t high = static_cast<std::int64_t>(size) - margin - 1;
  const std::int64_t radius = size / 8;
  const std::int64_t ring = std::max<std::int64_t>(2, size / 24);
  const auto outside = [&](std::int64_t x, std::int64_t y, std::int64_t inset) {
    const std::int64_t from = low + radius;
    const std::int64_t to = high - radius;
    const std::int64_t cx = std::clamp(x, from, std::max(from, to));
    const std::int64_t cy = std::clamp(y, from, std::max(from, to));
    const std::int64_t r = radius - inset;
    return x < low + inset || x > high - inset || y < low + inset || y > high - inset ||
           (x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r;
  };
  for (std::uint32_t y = margin; y + margin < size; ++y) {
    for (std::uint32_t x = margin; x + margin < size; ++x) {
      if (y < tab_bottom && x > size / 2) continue;
      if (outside(x, y, 0)) continue;
      const bool shell_ring = kind == PictureKind::shell_entry && outside(x, y, ring);
      std::uint8_t* pixel = &out.bgra[(static_cast<std::size_t>(y) * size + x) * 4];
      pixel[0] = shell_ring ? 255 : blue;
      pixel[1] = shell_ring ? 255 : green;
      pixel[2] = shell_ring ? 255 : red;
      pixel[3] = 255;
    }
  }
  return out;
}

}  // namespace orivane::platform::sim
