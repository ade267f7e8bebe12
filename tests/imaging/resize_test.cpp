/*
 * Checks the two halves of resizing apart from each other: the size a picture gets inside a box,
 * and the pixel values that area averaging gives. The averaging tests mostly look at red alone,
 * which keeps the expected numbers short enough to work out by hand.
 */
#include "imaging/resize.hpp"

#include <gtest/gtest.h>

#include "imaging/pictures.hpp"

namespace orivane::imaging {
namespace {

TEST(FitInside, KeepsTheAspectRatioAndRoundsEachSide) {
  struct Case {
    Size source, box, expected;
  };
  // Small squares are enlarged to fill the box. 1601x100 scales its height to 99.94, which must
  // round to 100, and 100x3 scales to 0.3, which must still give a side of 1.
  const Case cases[] = {
      {{40, 30}, {32, 32}, {32, 24}},
      {{20, 20}, {32, 32}, {32, 32}},
      {{4000, 3000}, {1600, 1600}, {1600, 1200}},
      {{1601, 100}, {1600, 1600}, {1600, 100}},
      {{100, 3}, {10, 10}, {10, 1}},
      {{3000, 1}, {16, 16}, {16, 1}},
      {{2, 999}, {32, 32}, {1, 32}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fit_inside(c.source, c.box), c.expected) << c.source.width << "x" << c.source.height;
  }
}

std::vector<std::uint8_t> reds(const Image& image) {
  std::vector<std::uint8_t> values;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) values.push_back(image.pixels[i]);
  return values;
}

Image red_row(std::vector<std::uint8_t> values, std::uint32_t height = 1) {
  Image image = testing::filled({static_cast<std::uint32_t>(values.size()), height}, 0, 0, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < values.size(); ++x) image.pixels[(y * values.size() + x) * 4] = values[x];
  }
  return image;
}

TEST(AreaAverage, AveragesExactlyTheCoveredArea) {
  // Whole blocks: 4x2 -> 2x1 averages each 2x2 block.
  Image blocks = red_row({0, 100, 200, 40}, 2);
  // The rows now differ, so skipping one would show: (0 + 100 + 0 + 20) / 4 = 30, and (200 + 40 +
  // 200 + 40) / 4 = 120.
  blocks.pixels[(4 + 1) * 4] = 20;  // second row, second column
  EXPECT_EQ(reds(area_average_resize(blocks, {2, 1})), (std::vector<std::uint8_t>{30, 120}));
  // Partial cover: 3 -> 2, the middle pixel split half and half.
  EXPECT_EQ(reds(area_average_resize(red_row({0, 90, 180}), {2, 1})), (std::vector<std::uint8_t>{30, 150}));
  // Enlarging repeats a value with no seams; every channel, alpha included, is averaged alike.
  const Image dot = testing::filled({1, 1}, 10, 20, 30, 40);
  const Image enlarged = area_average_resize(dot, {3, 2});
  for (std::size_t i = 0; i < enlarged.pixels.size(); i += 4) {
    EXPECT_EQ(std::vector<std::uint8_t>(enlarged.pixels.begin() + i, enlarged.pixels.begin() + i + 4), dot.pixels);
  }
}

}  // namespace
}  // namespace orivane::imaging
