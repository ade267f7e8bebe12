#pragma once
// The world's wallpaper as pixels, for the simulated screen: the picture file read once and kept until its path
// or its last write changes. Only PNG pictures are read; any other picture, or a broken one, gives no pixels.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.hpp"

namespace orivane::platform::sim {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

class WallpaperPicture {
 public:
  // Makes sure the picture at this host path is the one held; an empty path drops it.
  void load(const std::string& host_path);
  // The colour at a screen point on a monitor, the picture filling the monitor (scaled to cover it, centred, the
  // overflow cut off); none without a picture.
  std::optional<Rgb> at(Point point, const Rect& monitor) const;

 private:
  std::string m_path;
  std::filesystem::file_time_type m_written{};
  std::uint32_t m_width = 0, m_height = 0;
  std::vector<std::uint8_t> m_rgb;
};

}  // namespace orivane::platform::sim
