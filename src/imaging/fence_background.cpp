/*
 * Turns a picked picture into the bytes to store and the extension that matches them. GIF returns
 * before any decoding; other formats are decoded, shrunk when too large and encoded according to
 * the decoded layout, and errors from those steps are passed on.
 */
#include "imaging/fence_background.hpp"

#include <algorithm>

#include "imaging/decode.hpp"
#include "imaging/encode.hpp"
#include "imaging/extension.hpp"
#include "imaging/resize.hpp"

namespace orivane::imaging {

namespace {

constexpr int stored_jpeg_quality = 75;

}  // namespace

core::Result<FenceBackground> make_fence_background(std::span<const std::uint8_t> bytes, std::string_view extension) {
  const std::string ext = normalized_extension(extension);
  if (ext.empty()) return core::user_error("the picture has no extension");
  if (ext == "gif") return FenceBackground{{bytes.begin(), bytes.end()}, "gif"};
  auto decoded = decode_image(bytes, ext, FormatChoice::extension_only);
  if (!decoded) return decoded.error();
  Image picture = std::move(decoded->image);
  // fit_inside would enlarge a smaller picture to the box, hence the test; 3200 x 1000 becomes
  // 1600 x 500.
  if (std::max(picture.width, picture.height) > fence_background_max_side) {
    picture = area_average_resize(picture,
                                  fit_inside(picture.size(), {fence_background_max_side, fence_background_max_side}));
  }
  // Only the image was moved out of decoded, so its layout is still valid here.
  if (has_alpha(decoded->layout)) {
    auto png = encode_png(picture, decoded->layout);
    if (!png) return png.error();
    return FenceBackground{std::move(*png), "png"};
  }
  auto jpeg = encode_jpeg(picture, stored_jpeg_quality);
  if (!jpeg) return jpeg.error();
  return FenceBackground{std::move(*jpeg), "jpg"};
}

}  // namespace orivane::imaging
