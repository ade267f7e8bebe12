#pragma once
// Turning a computed channel value back into a byte: rounded to nearest, limited to 0..255.

#include <cstdint>

namespace orivane::imaging {

inline std::uint8_t to_byte(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 254.5f) return 255;
  return static_cast<std::uint8_t>(value + 0.5f);
}

}  // namespace orivane::imaging
