#pragma once
// Reading a bitmap handle's pixels in the seam's form.

#include <windows.h>

#include <optional>

#include "platform/shell.hpp"

namespace orivane::platform::win32 {

// Top-down 32-bit BGRA pixels of a bitmap handle; none when the system cannot describe or copy it.
std::optional<Bitmap> bitmap_pixels(HBITMAP bitmap);

}  // namespace orivane::platform::win32
