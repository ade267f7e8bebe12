/*
 * Resizes in two separable steps driven by precomputed coverage tables, one per axis. For each
 * target row, the source rows it covers are blended into one float row, which is then averaged
 * along x. Rounding to bytes happens once, at the very end, so the two steps do not add up
 * rounding errors. fit_inside supplies sizes that keep the aspect ratio.
 */
#include "imaging/resize.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "imaging/rounding.hpp"

namespace orivane::imaging {

namespace {

// For each target index along one axis: the first source index it covers and the weights of the
// source indices from there on, summing to 1.
struct AxisCoverage {
  std::vector<std::size_t> first;
  // Target t owns weights[offsets[t]] up to, but not including, weights[offsets[t + 1]].
  std::vector<std::size_t> offsets;  // into weights; one more entry than targets
  std::vector<float> weights;
};

// Maps target t to the source interval [t * step, (t + 1) * step). For source 5 and target 2 the
// step is 2.5: target 0 starts at source 0 with weights 0.4, 0.4, 0.2, target 1 starts at source 2
// with 0.2, 0.4, 0.4, and offsets is 0, 3, 6.
AxisCoverage axis_coverage(std::uint32_t source, std::uint32_t target) {
  AxisCoverage coverage;
  const double step = static_cast<double>(source) / target;
  coverage.offsets.push_back(0);
  for (std::uint32_t t = 0; t < target; ++t) {
    const double begin = t * step;
    // Floating-point rounding could push the last end past the source, so it is capped.
    const double end = std::min<double>((t + 1) * step, source);
    const auto first = static_cast<std::size_t>(begin);
    coverage.first.push_back(first);
    for (std::size_t s = first; static_cast<double>(s) < end && s < source; ++s) {
      const double covered = std::min<double>(end, s + 1.0) - std::max<double>(begin, s);
      coverage.weights.push_back(static_cast<float>(covered / (end - begin)));
    }
    coverage.offsets.push_back(coverage.weights.size());
  }
  return coverage;
}

}  // namespace

// Both source sides must be nonzero, as they are divisors.
Size fit_inside(Size source, Size box) {
  const double width_ratio = static_cast<double>(box.width) / source.width;
  const double height_ratio = static_cast<double>(box.height) / source.height;
  const auto scaled = [](std::uint32_t side, double ratio) {
    // Very thin pictures would round to nothing: 10000 x 2 scaled by 0.16 gives a height of 0.32,
    // raised to 1.
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(side * ratio)));
  };
  // The smaller ratio is the side that limits the fit: 1000 x 500 in 1600 x 1600 has ratios 1.6
  // and 3.2, giving 1600 x 800.
  if (width_ratio <= height_ratio) return {box.width, std::min(box.height, scaled(source.height, width_ratio))};
  return {std::min(box.width, scaled(source.width, height_ratio)), box.height};
}

Image area_average_resize(const Image& source, Size target) {
  const AxisCoverage columns = axis_coverage(source.width, target.width);
  const AxisCoverage rows = axis_coverage(source.height, target.height);
  const std::size_t source_stride = static_cast<std::size_t>(source.width) * 4;
  Image result = blank_image(target);
  std::vector<float> blended_row(source_stride);
  for (std::uint32_t y = 0; y < target.height; ++y) {
    // Blend the covered source rows first, then average along the row: both passes are linear.
    std::fill(blended_row.begin(), blended_row.end(), 0.0f);
    for (std::size_t k = rows.offsets[y]; k < rows.offsets[y + 1]; ++k) {
      const float weight = rows.weights[k];
      // k minus offsets[y] is the position within this target's run, counted from its first source
      // row.
      const std::uint8_t* line = source.pixels.data() + (rows.first[y] + k - rows.offsets[y]) * source_stride;
      for (std::size_t i = 0; i < source_stride; ++i) blended_row[i] += weight * line[i];
    }
    std::uint8_t* out = result.pixels.data() + static_cast<std::size_t>(y) * target.width * 4;
    for (std::uint32_t x = 0; x < target.width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (std::size_t k = columns.offsets[x]; k < columns.offsets[x + 1]; ++k) {
        const float weight = columns.weights[k];
        const float* pixel = blended_row.data() + (columns.first[x] + k - columns.offsets[x]) * 4;
        for (int c = 0; c < 4; ++c) sum[c] += weight * pixel[c];
      }
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = to_byte(sum[c]);
    }
  }
  return result;
}

}  // namespace orivane::imaging
