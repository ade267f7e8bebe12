/*
 * Blurs an image in two one-dimensional passes over a floating-point copy of its pixels. The rows
 * are convolved from values into scratch, then the columns from scratch back into values, so two
 * buffers are enough. Rounding to bytes waits until both passes are done, which keeps the error of
 * the first out of the second.
 */
#include "imaging/blur.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "imaging/rounding.hpp"

namespace orivane::imaging {

namespace {

// One pass along rows (step 4 between neighbours) or along columns (step = row length).
// count = pixels along the pass, lines = how many such lines, line_step = distance between lines.
struct Pass {
  std::size_t count;
  // Distances are in floats, not pixels, and a pixel takes four.
  std::size_t step;
  std::size_t lines;
  std::size_t line_step;
};

// The buffers must not overlap, because later pixels still read the unblurred values of earlier
// ones.
void convolve(const std::vector<float>& kernel, const Pass& pass, const float* in, float* out) {
  const auto half = static_cast<std::ptrdiff_t>(kernel.size() / 2);
  // Signed, so that an empty line gives -1 and the loop over its pixels does not run.
  const auto last = static_cast<std::ptrdiff_t>(pass.count) - 1;
  for (std::size_t line = 0; line < pass.lines; ++line) {
    const float* source = in + line * pass.line_step;
    float* target = out + line * pass.line_step;
    for (std::ptrdiff_t i = 0; i <= last; ++i) {
      float sum[4] = {0, 0, 0, 0};
      for (std::ptrdiff_t k = -half; k <= half; ++k) {
        // With half = 2 and i = 0, positions -2 and -1 both become 0, so the border pixel takes
        // their weights and the edge does not darken.
        const std::ptrdiff_t at = std::clamp<std::ptrdiff_t>(i + k, 0, last);
        const float weight = kernel[static_cast<std::size_t>(k + half)];
        const float* pixel = source + static_cast<std::size_t>(at) * pass.step;
        for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
      }
      float* pixel = target + static_cast<std::size_t>(i) * pass.step;
      for (int c = 0; c < 4; ++c) pixel[c] = sum[c];
    }
  }
}

}  // namespace

std::uint32_t gaussian_kernel_length(float sigma) {
  // Sigma 2.5 gives about 14.33, cut to 14 and made 15 by the lowest bit; an odd length leaves
  // equal arms around one centre weight.
  const float length = std::max(3.0f, ((sigma - 0.8f) / 0.3f + 1.0f) * 2.0f + 1.0f);
  return static_cast<std::uint32_t>(length) | 1u;
}

std::vector<float> gaussian_kernel(float sigma) {
  const std::uint32_t length = gaussian_kernel_length(sigma);
  const auto half = static_cast<int>(length / 2);
  std::vector<float> kernel(length);
  float total = 0.0f;
  for (int i = -half; i <= half; ++i) {
    const float weight = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
    kernel[static_cast<std::size_t>(i + half)] = weight;
    total += weight;
  }
  // Dividing by the sum makes the weights add up to one, so areas of a single colour keep their
  // brightness.
  for (float& weight : kernel) weight /= total;
  return kernel;
}

Image gaussian_blur(const Image& source, float sigma) {
  const std::vector<float> kernel = gaussian_kernel(sigma);
  const std::size_t width = source.width;
  const std::size_t height = source.height;
  std::vector<float> values(source.pixels.begin(), source.pixels.end());
  std::vector<float> scratch(values.size());
  convolve(kernel, {width, 4, height, width * 4}, values.data(), scratch.data());  // along the rows
  convolve(kernel, {height, width * 4, width, 4}, scratch.data(), values.data());  // down the columns
  Image result = blank_image(source.size());
  std::transform(values.begin(), values.end(), result.pixels.begin(), to_byte);
  return result;
}

}  // namespace orivane::imaging
