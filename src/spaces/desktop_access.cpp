#include "spaces/desktop_access.hpp"

#include "core/text.hpp"

namespace orivane::spaces {

core::Result<void> set_desktop_folder(platform::Platform& platform, std::string_view path) {
  if (auto redirected = platform.known_folders.redirect(platform::KnownFolder::desktop, path); !redirected) {
    std::string reason(core::trim(redirected.error().message));
    return core::Error{redirected.error().code, "Windows 拒绝修改桌面位置（" + reason + "）"};
  }
  platform.shell.notify_association_changed();
  return core::ok();
}

std::string current_desktop_folder(platform::Platform& platform) {
  auto path = platform.known_folders.path(platform::KnownFolder::desktop);
  return path ? core::sanitize_utf8(*path) : std::string();
}

std::optional<std::string> get_desk_wallpaper(platform::Platform& platform) {
  auto path = platform.wallpaper.path();
  if (!path) return std::nullopt;
  return std::move(*path);
}

void set_desk_wallpaper(platform::Platform& platform, std::string_view path) {
  (void)platform.wallpaper.set_path(path);
}

std::string os_error_text(const core::Error& error) {
  if (error.code == 0) return error.message;
  return core::with_os_error_number(error.message, error.code);
}

}  // namespace orivane::spaces
