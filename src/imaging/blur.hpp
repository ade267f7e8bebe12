#pragma once
// Separable Gaussian blur in floating point: the same one-dimensional kernel across and down, the
// border pixels repeated beyond the edges, each channel rounded to the nearest integer at the end.

#include <cstdint>
#include <vector>

#include "imaging/image.hpp"

namespace orivane::imaging {

// The odd kernel length for sigma: the integer part of max(3, ((sigma - 0.8) / 0.3 + 1) * 2 + 1) with its
// lowest bit set.
std::uint32_t gaussian_kernel_length(float sigma);

// The normalised kernel of that length, centre in the middle.
std::vector<float> gaussian_kernel(float sigma);

Image gaussian_blur(const Image& source, float sigma);

}  // namespace orivane::imaging
