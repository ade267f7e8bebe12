/*
 * Builds the frosted backdrop in an order that keeps the blur cheap: decode, shrink, make opaque,
 * blur, encode. The setting is first turned into a radius in wallpaper pixels, and that radius is
 * split into a shrink factor and a smaller sigma for the shrunk copy.
 */
#include "imaging/wallpaper.hpp"

#include <algorithm>
#include <cmath>

#include "imaging/blur.hpp"
#include "imaging/encode.hpp"
#include "imaging/resize.hpp"

namespace orivane::imaging {

namespace {

constexpr std::uint32_t strongest_frost = 100;
constexpr std::uint32_t smallest_box_side = 32;

// The frost curve: gentle up to 50, steeper beyond; the pages use the same curve without the factor 30.
float blur_radius(std::uint32_t frost_blur) {
  const auto b = static_cast<float>(std::min(frost_blur, strongest_frost));
  // The two branches meet at 50 with radius 30; 0 gives 4.5, and 100 or more gives 75.
  if (frost_blur < 51) return (0.15f + 0.85f * b / 50.0f) * 30.0f;
  return (1.0f + 1.5f * (b - 50.0f) / 50.0f) * 30.0f;
}

}  // namespace

FrostBlurParameters frost_blur_parameters(std::uint32_t frost_blur) {
  FrostBlurParameters parameters;
  parameters.radius = blur_radius(frost_blur);
  // At 100 the radius 75 asks for 30 and is limited to 24, leaving sigma 3.125; at 0, 4.5 / 2.5 =
  // 1.8 rounds to 2, leaving sigma 2.25.
  parameters.shrink_factor = static_cast<std::uint32_t>(std::clamp(std::lround(parameters.radius / 2.5f), 2L, 24L));
  parameters.sigma = parameters.radius / static_cast<float>(parameters.shrink_factor);
  parameters.kernel_length = gaussian_kernel_length(parameters.sigma);
  return parameters;
}

// shrink_factor must not be 0. For 600 x 300 at 24 the sides 25 and 12 both rise to 32, and the
// fit gives 32 x 16.
Size blurred_wallpaper_size(Size wallpaper, std::uint32_t shrink_factor) {
  const Size box{std::max(wallpaper.width / shrink_factor, smallest_box_side),
                 std::max(wallpaper.height / shrink_factor, smallest_box_side)};
  return fit_inside(wallpaper, box);
}

core::Result<BlurredWallpaper> make_blurred_wallpaper(std::span<const std::uint8_t> bytes, std::string_view extension,
                                                      std::uint32_t frost_blur, DecodeLimits limits) {
  auto decoded = decode_image(bytes, extension, FormatChoice::extension_then_content, limits);
  if (!decoded) return decoded.error();
  const Image& wallpaper = decoded->image;
  const FrostBlurParameters parameters = frost_blur_parameters(frost_blur);
  Image shrunk = area_average_resize(wallpaper, blurred_wallpaper_size(wallpaper.size(), parameters.shrink_factor));
  make_opaque(shrunk);
  auto png = encode_png(gaussian_blur(shrunk, parameters.sigma), PixelLayout::rgb);
  if (!png) return png.error();
  // wallpaper refers into decoded, which the shrinking left untouched, so these are the full
  // dimensions.
  return BlurredWallpaper{std::move(*png), wallpaper.width, wallpaper.height};
}

}  // namespace orivane::imaging
