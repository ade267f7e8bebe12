/*
 * Keeps one decoded picture and answers which of its colours falls on a given screen point.
 * Loading must come before asking, since a lookup reads only the pixels already held.
 */
#include "platform/sim/wallpaper_picture.hpp"

#include <png.h>

#include <algorithm>
#include <system_error>

namespace orivane::platform::sim {

void WallpaperPicture::load(const std::string& host_path) {
  std::error_code failed;
  const auto written =
      host_path.empty() ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(host_path, failed);
  if (host_path == m_path && written == m_written) return;
  // Path and time are recorded before decoding, so a picture that fails to decode is not tried
  // again until either changes.
  m_path = host_path;
  m_written = written;
  m_width = m_height = 0;
  m_rgb.clear();
  if (host_path.empty() || failed) return;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, host_path.c_str())) return;
  // Set after the header is read, which fills in the format itself, and before the size is
  // computed from it.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return;
  }
  m_width = png.width;
  m_height = png.height;
  m_rgb = std::move(pixels);
}

std::optional<Rgb> WallpaperPicture::at(Point point, const Rect& monitor) const {
  if (m_rgb.empty() || monitor.width() <= 0 || monitor.height() <= 0) return std::nullopt;
  // The larger ratio covers the monitor: a 1000x1000 picture on 1920x1080 at the origin scales by
  // 1.92, top is -420, and screen row 0 reads picture row 219.
  const double scale =
      std::max(static_cast<double>(monitor.width()) / m_width, static_cast<double>(monitor.height()) / m_height);
  const double left = monitor.left + (monitor.width() - m_width * scale) / 2;
  const double top = monitor.top + (monitor.height() - m_height * scale) / 2;
  const auto column =
      std::clamp<std::int64_t>(static_cast<std::int64_t>((point.x + 0.5 - left) / scale), 0, m_width - 1);
  const auto row = std::clamp<std::int64_t>(static_cast<std::int64_t>((point.y + 0.5 - top) / scale), 0, m_height - 1);
  const auto* pixel = m_rgb.data() + (static_cast<std::size_t>(row) * m_width + static_cast<std::size_t>(column)) * 3;
  return Rgb{pixel[0], pixel[1], pixel[2]};
}

}  // namespace orivane::platform::sim
