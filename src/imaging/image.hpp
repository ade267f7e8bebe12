#pragma once
// The in-memory picture every imaging function works on: 8-bit RGBA, rows top-down, no padding.

#include <cstdint>
#include <vector>

namespace orivane::imaging {

struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool operator==(const Size&) const = default;
};

struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes in the order R, G, B, A

  Size size() const { return {width, height}; }
};

// The channels a picture really carries; an Image always holds four, this says which of them count.
enum class PixelLayout { gray, gray_alpha, rgb, rgba };

bool has_alpha(PixelLayout layout);

// A blank (all zero) image of the given size.
Image blank_image(Size size);

// Sets every alpha value to 255, which is how a picture loses its alpha channel.
void make_opaque(Image& image);

}  // namespace orivane::imaging
