#pragma once
// Wallpaper: the desktop picture's path. Its placement style and the background colour are registry values
// (Control Panel\Desktop and Control Panel\Colors of the current user), read through the registry service.

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform {

class Wallpaper {
 public:
  virtual ~Wallpaper() = default;
  // The path the system reports ("" when there is no wallpaper).
  virtual core::Result<std::string> path() = 0;
  // An empty path removes the wallpaper.
  virtual core::Result<void> set_path(std::string_view path) = 0;
};

}  // namespace orivane::platform
