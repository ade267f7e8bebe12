/*
 * Checks how pictures of tray icons and of taskbar parts get their transparency back, using
 * bitmaps small enough to work out by hand. An icon's alpha comes from comparing a draw on black
 * with one on white; a part has a single picture, so its first pixel serves as the background to
 * take out. The capture test runs the whole path in a simulated world and decodes the resulting
 * data URL back to pixels. Bitmaps hold blue, green, red and an unused byte, whereas images hold
 * red, green, blue and alpha.
 */
#include <gtest/gtest.h>

#include "core/base64.hpp"
#include "dock_tray/icon_picture.hpp"
#include "dock_tray/part_picture.hpp"
#include "imaging/decode.hpp"
#include "tray_world.hpp"

namespace orivane::dock_tray {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Swaps the colours into bitmap order. The fourth byte stays 0 even for opaque pixels, so the code
// under test cannot take alpha from it.
platform::Bitmap one_pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return {1, 1, {blue, green, red, 0}};
}

Pixel first_pixel(const imaging::Image& image) {
  return {image.pixels[0], image.pixels[1], image.pixels[2], image.pixels[3]};
}

// Undoes base64 by collecting six bits per character and giving out a byte once eight are there.
// For iV, 34 and 21 make 2197 in twelve bits; shifted right by the four left over, that is 0x89,
// the first byte of a PNG. Old bits stay in the buffer, but the cast to one byte drops them.
imaging::Image decode_data_url(const std::string& url) {
  const std::string prefix = "data:image/png;base64,";
  EXPECT_EQ(url.substr(0, prefix.size()), prefix);
  static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : url.substr(prefix.size())) {
    if (c == '=') break;
    buffer = (buffer << 6) | static_cast<std::uint32_t>(alphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
    }
  }
  auto decoded = imaging::decode_as(imaging::ImageFormat::png, bytes);
  EXPECT_TRUE(decoded) << (decoded ? "" : decoded.error().message);
  return decoded ? decoded->image : imaging::Image{};
}

// The further the two draws lie apart, the less the icon covers: alpha is 255 less the difference,
// and the colour is the draw on black times 255 over alpha. For the quarter of grey, 223 - 32 =
// 191 gives alpha 64, and 32 * 255 / 64 = 127.5 is rounded to 128. A negative difference is held
// at full opacity.
TEST(IconPicture, RecoversColourAndAlphaFromTheDrawsOnBlackAndWhite) {
  const struct {
    const char* name;
    platform::Bitmap on_black;
    platform::Bitmap on_white;
    Pixel expected;
  } cases[] = {
      {"opaque", one_pixel(200, 10, 0), one_pixel(200, 10, 0), {200, 10, 0, 255}},
      {"transparent", one_pixel(0, 0, 0), one_pixel(255, 255, 255), {0, 0, 0, 0}},
      {"half-covering red", one_pixel(128, 0, 0), one_pixel(255, 127, 127), {255, 0, 0, 128}},
      {"a quarter of grey", one_pixel(32, 32, 32), one_pixel(223, 223, 223), {128, 128, 128, 64}},
      {"darker on white counts as opaque", one_pixel(90, 90, 90), one_pixel(80, 80, 80), {90, 90, 90, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(first_pixel(recover_alpha(c.on_black, c.on_white)), c.expected) << c.name;
}

TEST(IconPicture, CapturesAtTheIconsOwnWidthWithinLimits) {
  testing::TrayWorld world;
  // Replaces the world's icons with a single one, so handle 5 stands for the current case's
  // picture.
  const auto icon_with = [&](boost::json::object picture) {
    auto icon = testing::TrayWorld::icon(testing::tray_toolbar, 0x7800, 1, "");
    icon["icon"] = std::move(picture);
    world.set_icons({icon});
  };
  const struct {
    const char* name;
    boost::json::object picture;
    std::optional<std::uint32_t> size;  // none: no picture
  } cases[] = {
      {"small icon drawn at 16", {{"handle", 5}, {"size", 8}, {"shape", "disc"}, {"color", "#ff0000"}}, 16},
      {"its own size", {{"handle", 5}, {"size", 24}, {"shape", "disc"}, {"color", "#ff0000"}}, 24},
      {"huge icon drawn at 64", {{"handle", 5}, {"size", 256}, {"shape", "disc"}, {"color", "#ff0000"}}, 64},
      {"fully transparent", {{"handle", 5}, {"size", 32}, {"shape", "disc"}, {"alpha", 0}}, std::nullopt},
  };
  for (const auto& c : cases) {
    icon_with(c.picture);
    const auto url = capture_icon_png(world.platform().notify_area, 5);
    ASSERT_EQ(url.has_value(), c.size.has_value()) << c.name;
    // A case without a picture has nothing to decode, and its missing URL was checked just above.
    if (!url) continue;
    const auto image = decode_data_url(*url);
    EXPECT_EQ(image.width, *c.size) << c.name;
    EXPECT_EQ(image.height, *c.size) << c.name;
    // The disc's middle is the icon's colour, fully covered; its corner is clear.
    const std::size_t middle = (std::size_t{image.height / 2} * image.width + image.width / 2) * 4;
    EXPECT_EQ(
        (Pixel{image.pixels[middle], image.pixels[middle + 1], image.pixels[middle + 2], image.pixels[middle + 3]}),
        (Pixel{255, 0, 0, 255}))
        << c.name;
    EXPECT_EQ(image.pixels[3], 0) << c.name;
  }
  EXPECT_FALSE(capture_icon_png(world.platform().notify_area, 999)) << "an icon that is gone";
}

// Many pairs of colour and opacity could give the same pixel over the background; the smallest
// opacity pushes a channel to 0 or 255. For orange on black the largest step is 100 of 255, so
// alpha is 100, red becomes 255 and green 50 * 255 / 100 = 127.5, kept as 127. Darkening works the
// other way: 155 on white is black at alpha 100.
TEST(PartPicture, TakesTheBackgroundOutWithTheSmallestOpacity) {
  const struct {
    const char* name;
    platform::Bitmap picture;  // first pixel: background, second: the pixel under test
    Pixel expected;
  } cases[] = {
      {"background itself", {2, 1, {32, 32, 32, 0, 32, 32, 32, 0}}, {0, 0, 0, 0}},
      {"white on dark grey", {2, 1, {32, 32, 32, 0, 255, 255, 255, 0}}, {255, 255, 255, 255}},
      {"orange on black", {2, 1, {0, 0, 0, 0, 0, 50, 100, 0}}, {255, 127, 0, 100}},
      {"darker than a white background", {2, 1, {255, 255, 255, 0, 155, 155, 155, 0}}, {0, 0, 0, 100}},
  };
  for (const auto& c : cases) {
    const auto image = remove_background(c.picture);
    EXPECT_EQ((Pixel{image.pixels[4], image.pixels[5], image.pixels[6], image.pixels[7]}), c.expected) << c.name;
  }
}

// The points at 3,2 and 4,3 span 2 by 2, and a pixel on each side makes 4 by 4. At a corner the
// margin is clipped to the image, so one point gives 2 by 2. An alpha of 24 is too faint to count
// as content.
TEST(PartPicture, CropsToTheContentWithAOnePixelMargin) {
  const auto image_with = [](std::uint32_t width, std::uint32_t height,
                             std::vector<std::pair<std::uint32_t, std::uint32_t>> points, std::uint8_t alpha) {
    imaging::Image image = imaging::blank_image({width, height});
    // Sets alpha alone, the fourth byte of the pixel.
    for (const auto& [x, y] : points) image.pixels[(std::size_t{y} * width + x) * 4 + 3] = alpha;
    return image;
  };
  const struct {
    const char* name;
    imaging::Image image;
    std::optional<imaging::Size> expected;
  } cases[] = {
      {"inside", image_with(8, 6, {{3, 2}, {4, 3}}, 255), imaging::Size{4, 4}},
      {"at the corner", image_with(8, 6, {{0, 0}}, 255), imaging::Size{2, 2}},
      {"at the far edge", image_with(8, 6, {{7, 5}}, 255), imaging::Size{2, 2}},
      {"faint pixels do not count", image_with(8, 6, {{3, 2}}, 24), std::nullopt},
      {"empty", image_with(8, 6, {}, 0), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto cropped = crop_to_content(c.image);
    ASSERT_EQ(cropped.has_value(), c.expected.has_value()) << c.name;
    if (cropped) {
      EXPECT_EQ(cropped->size(), *c.expected) << c.name;
    }
  }
}

}  // namespace
}  // namespace orivane::dock_tray
