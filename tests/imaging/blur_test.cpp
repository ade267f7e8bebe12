/*
 * Checks the frost setting's conversion into blur parameters and the Gaussian blur itself. The
 * pixel tests build their expected values from gaussian_kernel, so they show how the blur applies
 * the weights; the weights themselves are checked only for their sum and their number.
 */
#include "imaging/blur.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "imaging/pictures.hpp"
#include "imaging/wallpaper.hpp"

namespace orivane::imaging {
namespace {

TEST(FrostBlur, ParametersFollowTheFrostCurve) {
  struct Row {
    std::uint32_t frost_blur;
    float radius;
    std::uint32_t shrink_factor;
    float sigma;
    std::uint32_t kernel_length;
  };
  // In each row sigma is the radius divided by the shrink factor, for instance 39 / 16 = 2.4375 at
  // 60. Settings above 100 give the same result as 100.
  const Row rows[] = {
      {0, 4.5f, 2, 2.25f, 13},      {20, 14.7f, 6, 2.45f, 15},  {50, 30.0f, 12, 2.5f, 15},
      {60, 39.0f, 16, 2.4375f, 13}, {90, 66.0f, 24, 2.75f, 17}, {100, 75.0f, 24, 3.125f, 19},
      {150, 75.0f, 24, 3.125f, 19},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.frost_blur);
    const FrostBlurParameters parameters = frost_blur_parameters(row.frost_blur);
    EXPECT_FLOAT_EQ(parameters.radius, row.radius);
    EXPECT_EQ(parameters.shrink_factor, row.shrink_factor);
    EXPECT_FLOAT_EQ(parameters.sigma, row.sigma);
    EXPECT_EQ(parameters.kernel_length, row.kernel_length);
    EXPECT_EQ(gaussian_kernel(parameters.sigma).size(), row.kernel_length);
  }
  EXPECT_EQ(gaussian_kernel_length(0.1f), 3u);  // never shorter than 3
}

TEST(GaussianBlur, SpreadsAPointByTheKernelInBothDirections) {
  const float sigma = 2.5f;
  const std::vector<float> kernel = gaussian_kernel(sigma);
  EXPECT_NEAR(std::accumulate(kernel.begin(), kernel.end(), 0.0f), 1.0f, 1e-6f);
  Image point = testing::filled({31, 31}, 0, 0, 0);
  // This is the red byte of the centre pixel. Sigma 2.5 gives 15 weights, a reach of 7, so the
  // spread covers 8 to 22 and never touches the border of the 31-pixel picture.
  point.pixels[(15 * 31 + 15) * 4] = 255;
  const Image blurred = gaussian_blur(point, sigma);
  const std::size_t half = kernel.size() / 2;
  for (std::size_t dy = 0; dy < kernel.size(); ++dy) {
    for (std::size_t dx = 0; dx < kernel.size(); ++dx) {
      const std::size_t x = 15 - half + dx;
      const std::size_t y = 15 - half + dy;
      // The product of both weights is rounded once, so rounding between a horizontal and a
      // vertical pass could miss the expected value.
      EXPECT_EQ(blurred.pixels[(y * 31 + x) * 4], std::lround(255.0f * kernel[dx] * kernel[dy])) << x << "," << y;
    }
  }
  EXPECT_EQ(blurred.pixels[(15 * 31 + 15 - half - 1) * 4], 0);  // just beyond the kernel's reach
}

TEST(GaussianBlur, RepeatsTheBorderPixelsBeyondTheEdges) {
  // A flat picture stays flat (no darkening at the edges), and a bright left column keeps the kernel's
  // left half plus its centre, because the column is repeated beyond the edge.
  const Image flat = testing::filled({9, 5}, 200, 100, 50, 255);
  EXPECT_EQ(gaussian_blur(flat, 3.125f).pixels, flat.pixels);

  Image edge = testing::filled({20, 3}, 0, 0, 0);
  // All three rows are alike, so blurring vertically changes nothing and only the horizontal
  // weights count.
  for (std::uint32_t y = 0; y < 3; ++y) edge.pixels[y * 20 * 4] = 255;
  const std::vector<float> kernel = gaussian_kernel(2.25f);
  const float left_and_centre = std::accumulate(kernel.begin(), kernel.begin() + kernel.size() / 2 + 1, 0.0f);
  EXPECT_EQ(gaussian_blur(edge, 2.25f).pixels[0], std::lround(255.0f * left_and_centre));
}

}  // namespace
}  // namespace orivane::imaging
