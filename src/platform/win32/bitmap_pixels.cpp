#include "platform/win32/bitmap_pixels.hpp"

namespace orivane::platform::win32 {

std::optional<Bitmap> bitmap_pixels(HBITMAP bitmap) {
  BITMAP header{};
  if (::GetObjectW(bitmap, sizeof header, &header) == 0 || header.bmWidth <= 0 || header.bmHeight == 0) {
    return std::nullopt;
  }
  const LONG rows = header.bmHeight < 0 ? -header.bmHeight : header.bmHeight;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = header.bmWidth;
  info.bmiHeader.biHeight = -rows;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  Bitmap out{static_cast<std::uint32_t>(header.bmWidth), static_cast<std::uint32_t>(rows), {}};
  out.bgra.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  HDC context = ::CreateCompatibleDC(nullptr);
  const int lines = ::GetDIBits(context, bitmap, 0, out.height, out.bgra.data(), &info, DIB_RGB_COLORS);
  ::DeleteDC(context);
  if (lines != static_cast<int>(out.height)) return std::nullopt;
  return out;
}

}  // namespace orivane::platform::win32
