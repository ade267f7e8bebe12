// Screen copies on Windows: the screen's device context stretched with halftoning into a bitmap of the target
// size, then read back top-down. Every GDI object is released on every path.
#include <windows.h>

#include "platform/screen.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

class Win32Screen final : public Screen {
 public:
  core::Result<ScreenImage> capture(Rect area, std::uint32_t width, std::uint32_t height) override {
    if (area.width() <= 0 || area.height() <= 0 || width == 0 || height == 0) {
      return core::Error{error_code::invalid_parameter, "an empty screen area has no picture"};
    }
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr) return core::Error{error_code::not_supported, "the screen gives no device context"};
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = memory != nullptr
                         ? ::CreateCompatibleBitmap(screen, static_cast<int>(width), static_cast<int>(height))
                         : nullptr;
    ScreenImage image{width, height, {}};
    bool copied = false;
    if (bitmap != nullptr) {
      HGDIOBJ previous = ::SelectObject(memory, bitmap);
      ::SetStretchBltMode(memory, HALFTONE);
      copied = ::StretchBlt(memory, 0, 0, static_cast<int>(width), static_cast<int>(height), screen, area.left,
                            area.top, area.width(), area.height(), SRCCOPY) != 0;
      ::SelectObject(memory, previous);
    }
    if (copied) {
      BITMAPINFO info{};
      info.bmiHeader.biSize = sizeof(info.bmiHeader);
      info.bmiHeader.biWidth = static_cast<LONG>(width);
      info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 32;
      info.bmiHeader.biCompression = BI_RGB;
      image.rgba.resize(std::size_t{width} * height * 4);
      copied =
          ::GetDIBits(memory, bitmap, 0, height, image.rgba.data(), &info, DIB_RGB_COLORS) == static_cast<int>(height);
    }
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (memory != nullptr) ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    if (!copied) return core::Error{error_code::not_supported, "the system gave no copy of the screen"};
    for (std::size_t at = 0; at < image.rgba.size(); at += 4) {
      std::swap(image.rgba[at], image.rgba[at + 2]);  // blue, green, red -> red, green, blue
      image.rgba[at + 3] = 255;
    }
    return image;
  }
};

}  // namespace

std::unique_ptr<Screen> make_win32_screen() { return std::make_unique<Win32Screen>(); }

}  // namespace orivane::platform::win32
