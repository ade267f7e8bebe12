/*
 * Checks the conversion of BGRA bitmaps to RGBA, where the alpha of the whole bitmap decides how
 * colours are treated, and the PNG made from the result.
 */
#include "imaging/icon.hpp"

#include <gtest/gtest.h>

#include "imaging/decode.hpp"

namespace orivane::imaging {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(BgraToRgba, AnalysesAlphaOverTheWholeBitmap) {
  struct Case {
    std::string name;
    Bytes bgra;
    Bytes rgba;
  };
  // Undoing premultiplication gives 64 * 255 / 128 = 127.5, rounded to 128. A colour above its
  // alpha, such as 200 over 128, cannot be premultiplied, so that bitmap keeps its colours.
  const Case cases[] = {
      {"no alpha anywhere becomes opaque", {10, 20, 30, 0, 40, 50, 60, 0}, {30, 20, 10, 255, 60, 50, 40, 255}},
      {"premultiplied is undone", {64, 64, 64, 128, 0, 0, 0, 0}, {128, 128, 128, 128, 0, 0, 0, 0}},
      {"full and zero alpha stay as they are", {1, 2, 3, 255, 0, 0, 0, 0}, {3, 2, 1, 255, 0, 0, 0, 0}},
      {"straight alpha is kept", {200, 64, 64, 128, 0, 0, 0, 255}, {64, 64, 200, 128, 0, 0, 0, 255}},
      {"rounding and the upper limit", {3, 1, 2, 3, 0, 0, 0, 0}, {170, 85, 255, 3, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = bgra_to_rgba(c.bgra, 2, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, c.rgba);
  }
  // A 2 x 2 bitmap needs 16 bytes, so 12 are refused.
  EXPECT_FALSE(bgra_to_rgba(Bytes(12), 2, 2));
}

TEST(IconPng, WritesAnRgbaPngOfTheBitmapsSize) {
  Bytes bgra(96 * 96 * 4, 0);
  // One non-zero alpha keeps the bitmap from being treated as having none, which would make every
  // pixel opaque.
  bgra[3] = 255;  // one opaque black pixel, the rest transparent
  const auto png = icon_png_from_bgra(bgra, 96, 96);
  ASSERT_TRUE(png);
  const auto decoded = decode_image(*png, "png", FormatChoice::extension_only);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->layout, PixelLayout::rgba);
  EXPECT_EQ(decoded->image.size(), (Size{96, 96}));
  EXPECT_EQ(decoded->image.pixels[3], 255);
  EXPECT_EQ(decoded->image.pixels[7], 0);
}

}  // namespace
}  // namespace orivane::imaging
