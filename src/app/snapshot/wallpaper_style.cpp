#include "app/snapshot/wallpaper_style.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/text.hpp"
#include "win/registry_values.hpp"

namespace orivane::app {
namespace {

constexpr std::string_view desktop_key = "Control Panel\\Desktop";
constexpr std::string_view colors_key = "Control Panel\\Colors";

std::string style_from(const std::optional<std::string>& tile, const std::optional<std::string>& style) {
  if (tile == "1") return "tile";
  if (style == "22") return "span";
  if (style == "2") return "stretch";
  if (style == "6") return "fit";
  if (style == "0") return "center";
  return "fill";
}

// Three blank-separated numbers from 0 to 255; anything else is black.
std::string color_from(const std::optional<std::string>& background) {
  std::vector<unsigned> parts;
  std::string_view rest = background ? std::string_view(*background) : std::string_view();
  while (!rest.empty()) {
    const std::size_t blank = rest.find(' ');
    const std::string_view part = rest.substr(0, blank);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (!part.empty() && error == std::errc() && end == part.data() + part.size() && value <= 255) {
      parts.push_back(value);
    }
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  if (parts.size() != 3) return "#000000";
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", parts[0], parts[1], parts[2]);
  return text;
}

}  // namespace

WallpaperStyle read_wallpaper_style(platform::Platform& platform) {
  const auto root = platform::RegistryRoot::current_user;
  WallpaperStyle out;
  out.style = style_from(win::read_registry_string(platform.registry, root, desktop_key, "TileWallpaper"),
                         win::read_registry_string(platform.registry, root, desktop_key, "WallpaperStyle"));
  out.color = color_from(win::read_registry_string(platform.registry, root, colors_key, "Background"));
  auto path = platform.wallpaper.path();
  if (path && !path->empty() && platform.files.exists(*path)) out.path = std::move(*path);
  return out;
}

bool can_sync_desktop(std::string_view path) {
  const std::string lowered = core::to_lower(path);
  for (const char* name : {"OneDrive", "OneDriveConsumer", "OneDriveCommercial"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    if (lowered.starts_with(core::to_lower(value))) return false;
  }
  return true;
}

}  // namespace orivane::app
