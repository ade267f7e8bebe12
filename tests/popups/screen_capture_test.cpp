/*
 * Checks that a captured screen area comes back as a reduced, opaque picture of four bytes per
 * pixel, and that this picture survives being written as a PNG. Screen and files both belong to a
 * SimWorld, so a refused capture can be staged by editing its state. The last test feeds a capture
 * straight into the writer, then decodes the stored file and compares pixels.
 */
#include "popups/screen_capture.hpp"

#include <gtest/gtest.h>

#include "imaging/decode.hpp"
#include "support/sim_world.hpp"

namespace orivane::popups {
namespace {

TEST(CaptureScreenArea, ShrinksByTheDivisorAndNeverBelowOnePixel) {
  testing::SimWorld world;
  struct Case {
    std::int32_t width, height, divisor;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
  };
  // The division drops the remainder, so 1079 / 4 gives 269, and a side that would become 0 is
  // raised to 1, as with 1 / 2.
  const Case cases[] = {
      {100, 1, 2, std::pair{50u, 1u}},   {1, 1, 4, std::pair{1u, 1u}}, {1920, 1079, 4, std::pair{480u, 269u}},
      {10, 10, 0, std::pair{10u, 10u}},                             // a divisor below 1 counts as 1
      {10, 10, -3, std::pair{10u, 10u}}, {0, 10, 2, std::nullopt},  // an empty area has no picture
      {10, -1, 2, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto image = capture_screen_area(world.platform().screen, 0, 0, c.width, c.height, c.divisor);
    ASSERT_EQ(image.has_value(), c.size.has_value()) << c.width << "x" << c.height << "/" << c.divisor;
    if (!image) continue;
    EXPECT_EQ((std::pair{image->width, image->height}), *c.size);
    ASSERT_EQ(image->pixels.size(), std::size_t{image->width} * image->height * 4);
    // Starts at 3 because alpha is the fourth byte of a pixel; 255 is fully opaque.
    for (std::size_t at = 3; at < image->pixels.size(); at += 4) ASSERT_EQ(image->pixels[at], 255);
  }
}

TEST(CaptureScreenArea, AScreenWithoutACopyGivesNone) {
  testing::SimWorld world;
  world.edit([](boost::json::object& s) {
    s["failures"] = {{"screen.capture", {{"code", 50}, {"message", "The request is not supported."}}}};
  });
  EXPECT_FALSE(capture_screen_area(world.platform().screen, 0, 0, 100, 100, 4));
}

TEST(WriteBackdropPng, TheFileReadsBackAsThePictureAndNoTwinStays) {
  testing::SimWorld world;
  world.put("C:\\data\\keep", "");
  const auto image = capture_screen_area(world.platform().screen, 0, 0, 64, 48, 4).value();
  ASSERT_TRUE(write_backdrop_png(world.platform().files, "C:\\data\\switcher-backdrop.png", image));
  const auto bytes = world.platform().files.read_file("C:\\data\\switcher-backdrop.png").value();
  const auto decoded = imaging::decode_image({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "png",
                                             imaging::FormatChoice::extension_only)
                           .value();
  // 64x48 over 4 gives 16x12 pixels, 768 bytes, and PNG is lossless, so exact equality can be
  // asked.
  EXPECT_EQ(decoded.image.pixels, image.pixels);
  EXPECT_FALSE(world.platform().files.exists("C:\\data\\switcher-backdrop.png.tmp"));
}

}  // namespace
}  // namespace orivane::popups
