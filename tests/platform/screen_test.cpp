#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <fstream>

#include "support/sim_world.hpp"

namespace orivane::platform {
namespace {

using testing::SimWorld;
using Colour = std::array<std::uint8_t, 3>;

constexpr Colour red{200, 20, 20}, blue{20, 20, 200};

// A 2 × 1 picture, red on the left, blue on the right, as the world's wallpaper.
void set_wallpaper(SimWorld& sim) {
  const std::array<std::uint8_t, 6> pixels{red[0], red[1], red[2], blue[0], blue[1], blue[2]};
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 2;
  png.height = 1;
  png.format = PNG_FORMAT_RGB;
  std::filesystem::create_directories(sim.host("C:\\Pictures"));
  ASSERT_TRUE(png_image_write_to_file(&png, sim.host("C:\\Pictures\\wall.png").c_str(), 0, pixels.data(), 0, nullptr));
  ASSERT_TRUE(sim.platform().wallpaper.set_path("C:\\Pictures\\wall.png"));
}

Colour pixel_at(Screen& screen, std::int32_t x, std::int32_t y) {
  const auto copy = screen.capture({x, y, x + 1, y + 1}, 1, 1);
  EXPECT_TRUE(copy);
  if (!copy) return {};
  return {copy->rgba[0], copy->rgba[1], copy->rgba[2]};
}

TEST(Screen, TheDesktopShowsTheWallpaperFillingItsMonitorAndOtherWindowsCoverIt) {
  SimWorld sim;
  set_wallpaper(sim);
  auto& screen = sim.platform().screen;
  // The picture covers the 1920 × 1080 monitor: scaled to its height, its halves meet in the middle.
  EXPECT_EQ(pixel_at(screen, 100, 500), red);
  EXPECT_EQ(pixel_at(screen, 1900, 10), blue);
  // The taskbar stands in front of the desktop along the bottom.
  EXPECT_NE(pixel_at(screen, 100, 1050), red);
  EXPECT_NE(pixel_at(screen, 1900, 1050), blue);
}

TEST(Screen, WithoutAReadablePictureTheDesktopIsStillDrawn) {
  SimWorld sim;
  set_wallpaper(sim);
  std::ofstream(sim.host("C:\\Pictures\\wall.png"), std::ios::trunc) << "not a picture";
  auto& screen = sim.platform().screen;
  const auto copy = screen.capture({0, 0, 1920, 1080}, 8, 8);
  ASSERT_TRUE(copy);
  EXPECT_NE(pixel_at(screen, 100, 500), red);
  ASSERT_TRUE(sim.platform().wallpaper.set_path(""));
  EXPECT_NE(pixel_at(screen, 1900, 10), blue);
}

}  // namespace
}  // namespace orivane::platform
