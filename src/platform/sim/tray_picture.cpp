/*
 * Paints a described shape, with an optional mark at its centre, onto a flat base colour and
 * returns the pixels. Each pixel is sampled on a small grid, and the share of samples inside the
 * shape becomes its blending weight, which smooths the edges. Colours stay in floating point until
 * a finished pixel is rounded into its bytes.
 */
#include "platform/sim/tray_picture.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace orivane::platform::sim {
namespace {

struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

Colour from_rgb(std::uint32_t rgb) {
  return {static_cast<double>((rgb >> 16) & 0xFF), static_cast<double>((rgb >> 8) & 0xFF),
          static_cast<double>(rgb & 0xFF)};
}

std::optional<Colour> colour_of(const std::optional<ColourEntry>& colour) {
  if (!colour) return std::nullopt;
  return from_rgb(colour->rgb);
}

// How much of the point (relative to the centre, in units of the shape's radius) the shape covers: 0 or 1.
bool inside(std::string_view shape, double x, double y) {
  // An unknown or empty shape name falls through to the last line and is drawn as a full disc.
  const double distance = std::hypot(x, y);
  if (shape == "ring") return distance <= 1.0 && distance >= 0.6;
  if (shape == "square") {
    const double corner = 0.35;
    // Only the part of the point beyond 0.65 on each axis counts towards the rounded corner: (0.9,
    // 0.5) gives (0.25, 0) and is inside, (0.9, 0.9) gives a distance of about 0.354 and is
    // outside.
    const double dx = std::max(0.0, std::abs(x) - (1.0 - corner));
    const double dy = std::max(0.0, std::abs(y) - (1.0 - corner));
    return std::abs(x) <= 1.0 && std::abs(y) <= 1.0 && std::hypot(dx, dy) <= corner;
  }
  return distance <= 1.0;
}

// An alpha from 0 to 1 keeps each channel between the two colours, so the later rounding fits a
// byte.
void blend(Colour& under, const Colour& over, double alpha) {
  under.red += (over.red - under.red) * alpha;
  under.green += (over.green - under.green) * alpha;
  under.blue += (over.blue - under.blue) * alpha;
}

}  // namespace

Bitmap draw_tray_picture(const TrayPictureEntry& description, std::uint32_t width, std::uint32_t height,
                         std::uint32_t fill) {
  Bitmap out{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0)};
  // The description's own background wins over the caller's fill.
  const Colour base = colour_of(description.background).value_or(from_rgb(fill));
  const Colour colour = colour_of(description.color).value_or(Colour{255, 255, 255});
  const auto mark = colour_of(description.mark);
  const double opacity = static_cast<double>(std::min<std::uint32_t>(description.alpha, 255)) / 255;
  const std::string& shape = description.shape;
  const double radius = std::min(width, height) * 0.4;
  constexpr int samples = 4;  // per axis, for smooth edges
  for (std::uint32_t row = 0; row < height; ++row) {
    for (std::uint32_t column = 0; column < width; ++column) {
      int shape_hits = 0;
      int mark_hits = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const double x = (column + (sx + 0.5) / samples - width / 2.0) / radius;
          const double y = (row + (sy + 0.5) / samples - height / 2.0) / radius;
          shape_hits += inside(shape, x, y) ? 1 : 0;
          mark_hits += std::hypot(x, y) <= 0.4 ? 1 : 0;
        }
      }
      Colour pixel = base;
      // Opacity comes first so the division is not an integer one: alpha 128 with 8 of 16 hits
      // gives a weight of about 0.25.
      blend(pixel, colour, opacity * shape_hits / (samples * samples));
      // Blended after the shape, so the mark lies on top of it.
      if (mark) blend(pixel, *mark, opacity * mark_hits / (samples * samples));
      std::uint8_t* at = &out.bgra[(std::size_t{row} * width + column) * 4];
      at[0] = static_cast<std::uint8_t>(std::lround(pixel.blue));
      at[1] = static_cast<std::uint8_t>(std::lround(pixel.green));
      at[2] = static_cast<std::uint8_t>(std::lround(pixel.red));
      at[3] = 0;
    }
  }
  return out;
}

}  // namespace orivane::platform::sim
