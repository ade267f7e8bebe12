/*
 * Follows a wallpaper file through the blur: the size of the small copy, then the whole path from
 * encoded bytes to a PNG that is decoded again to see what was really stored. The source pictures
 * are encoded in memory as PNG, JPEG or BMP.
 */
#include "imaging/wallpaper.hpp"

#include <gtest/gtest.h>

#include "imaging/encode.hpp"
#include "imaging/pictures.hpp"

namespace orivane::imaging {
namespace {

TEST(BlurredWallpaper, ShrinksByTheFactorIntoABoxOfAtLeast32) {
  struct Case {
    Size wallpaper;
    std::uint32_t shrink_factor;
    Size expected;
  };
  // Each side is divided, then raised to at least 32 to form the box. 100x1000 by 24 gives a box
  // of 32x41, the fraction dropped, and fitting the picture into it gives 4x41.
  const Case cases[] = {
      {{3840, 2160}, 12, {320, 180}}, {{1920, 1080}, 2, {960, 540}}, {{40, 30}, 2, {32, 24}},
      {{20, 20}, 24, {32, 32}},       {{1000, 100}, 2, {500, 50}},   {{100, 1000}, 24, {4, 41}},
      {{7680, 1080}, 24, {320, 45}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blurred_wallpaper_size(c.wallpaper, c.shrink_factor), c.expected) << c.wallpaper.width;
  }
}

TEST(BlurredWallpaper, MakesAnOpaquePngAndReportsTheWallpapersOwnSize) {
  // A translucent PNG hidden behind a .jpg name: found by its content, alpha dropped.
  const auto bytes = encode_png(testing::gradient({40, 30}, testing::Alpha::varying), PixelLayout::rgba).value();
  const auto blurred = make_blurred_wallpaper(bytes, "jpg", 50);
  ASSERT_TRUE(blurred) << blurred.error().message;
  // The reported size stays 40x30 although the stored copy is only 32x24.
  EXPECT_EQ(blurred->width, 40u);
  EXPECT_EQ(blurred->height, 30u);
  const auto copy = decode_image(blurred->png, "png", FormatChoice::extension_only).value();
  EXPECT_EQ(copy.image.size(), (Size{32, 24}));
  EXPECT_EQ(copy.layout, PixelLayout::rgb);

  const auto enlarged = make_blurred_wallpaper(encode_jpeg(testing::gradient({20, 20}), 90).value(), "jpg", 0);
  ASSERT_TRUE(enlarged);
  EXPECT_EQ(decode_image(enlarged->png, "png", FormatChoice::extension_only)->image.size(), (Size{32, 32}));
}

TEST(BlurredWallpaper, BlursAbove100AsAt100AndRefusesUndecodableFiles) {
  const auto bytes = testing::bmp_24bit(testing::gradient({300, 200}));
  EXPECT_EQ(make_blurred_wallpaper(bytes, "bmp", 150)->png, make_blurred_wallpaper(bytes, "bmp", 100)->png);
  // Without this check, a blur that ignored its strength would pass the comparison above.
  EXPECT_NE(make_blurred_wallpaper(bytes, "bmp", 60)->png, make_blurred_wallpaper(bytes, "bmp", 50)->png);
  const std::vector<std::uint8_t> junk(64, 0x42);
  EXPECT_FALSE(make_blurred_wallpaper(junk, "jpg", 50));
}

}  // namespace
}  // namespace orivane::imaging
