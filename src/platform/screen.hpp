#pragma once
// Screen: a copy of what a rectangle of the screen shows now, shrunk to a target size (the backdrops the pop-ups
// blur behind themselves).

#include <cstdint>
#include <vector>

#include "core/result.hpp"
#include "platform/types.hpp"

namespace orivane::platform {

// Pixels top-down, four bytes each in the order red, green, blue, alpha; every alpha byte 255.
struct ScreenImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

class Screen {
 public:
  virtual ~Screen() = default;
  // The area in physical screen pixels scaled to width x height (each at least 1); fails when the area is empty
  // or the system gives no copy.
  virtual core::Result<ScreenImage> capture(Rect area, std::uint32_t width, std::uint32_t height) = 0;
};

}  // namespace orivane::platform
