// The wallpaper on Windows: the system parameter that names the desktop picture.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/wallpaper.hpp"
#include "platform/win32/services.hpp"
#include "platform/win32/wide.hpp"

namespace orivane::platform::win32 {
namespace {

constexpr std::size_t wallpaper_path_room = 520;  // UTF-16 units

class Win32Wallpaper final : public Wallpaper {
 public:
  core::Result<std::string> path() override {
    // Room for a wallpaper path longer than MAX_PATH; a text that fills the room has no NUL of its own.
    std::wstring buffer(wallpaper_path_room, L'\0');
    if (!::SystemParametersInfoW(SPI_GETDESKWALLPAPER, static_cast<UINT>(buffer.size()), buffer.data(), 0)) {
      return last_error("cannot read the wallpaper");
    }
    buffer.resize(std::min(buffer.find(L'\0'), buffer.size()));
    return narrow(buffer);
  }

  core::Result<void> set_path(std::string_view path) override {
    std::wstring wide_name = wide_path(path);
    if (!::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wide_name.data(), SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) {
      return last_error("cannot set the wallpaper to " + std::string(path));
    }
    return core::ok();
  }
};

}  // namespace

std::unique_ptr<Wallpaper> make_win32_wallpaper() { return std::make_unique<Win32Wallpaper>(); }

}  // namespace orivane::platform::win32
