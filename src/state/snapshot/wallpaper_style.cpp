/*
 * Reads the desktop picture's settings from the current user's registry and the platform, turning
 * what is missing or malformed into a usable default: placement "fill", colour black, no path.
 * Separately, it tests a folder path against the OneDrive environment variables.
 */
#include "state/snapshot/wallpaper_style.hpp"

#include <cstdio>
#include <vector>

#include "core/decimal.hpp"
#include "core/env.hpp"
#include "core/text.hpp"
#include "windows_rules/registry_values.hpp"

namespace orivane::state {
namespace {

constexpr std::string_view desktop_key = "Control Panel\\Desktop";
constexpr std::string_view colors_key = "Control Panel\\Colors";

// A missing value reads as empty; blanks around a value do not count.
std::string trimmed(const std::optional<std::string>& value) {
  return value ? std::string(core::trim(*value)) : std::string();
}

// Tiling is tested first because it overrides the style value; a missing or unlisted style, such
// as "10", gives "fill".
std::string style_from(const std::optional<std::string>& tile_value, const std::optional<std::string>& style_value) {
  const std::string tile = trimmed(tile_value);
  const std::string style = trimmed(style_value);
  if (tile == "1") return "tile";
  if (style == "22") return "span";
  if (style == "2") return "stretch";
  if (style == "6") return "fit";
  if (style == "0") return "center";
  return "fill";
}

// Three numbers from 0 to 255 between runs of white space, each perhaps signed "+"; pieces that are no such
// number are skipped; any other count is black.
std::string color_from(const std::optional<std::string>& background) {
  if (!background) return "#000000";
  std::vector<unsigned> parts;
  // "0 99 177" gives "#0063b1". In "0 99 300" the 300 is dropped, which leaves two parts and so
  // black.
  for (const std::string_view piece : core::split_white_space(*background)) {
    const auto value = core::parse_unsigned_decimal(piece);
    if (value && *value <= 255) parts.push_back(*value);
  }
  if (parts.size() != 3) return "#000000";
  // Seven characters and the closing zero fit exactly, because each part is at most 255 and so
  // takes two hex digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", parts[0], parts[1], parts[2]);
  return text;
}

}  // namespace

WallpaperStyle read_wallpaper_style(platform::Platform& platform) {
  const auto root = platform::RegistryRoot::current_user;
  WallpaperStyle out;
  out.style = style_from(windows_rules::read_registry_string(platform.registry, root, desktop_key, "TileWallpaper"),
                         windows_rules::read_registry_string(platform.registry, root, desktop_key, "WallpaperStyle"));
  out.color = color_from(windows_rules::read_registry_string(platform.registry, root, colors_key, "Background"));
  auto path = platform.wallpaper.path();
  if (path && !path->empty() && platform.files.exists(*path)) out.path = std::move(*path);
  return out;
}

bool can_sync_desktop(std::string_view path) {
  const std::string lowered = core::to_lower(path);
  for (const char* name : {"OneDrive", "OneDriveConsumer", "OneDriveCommercial"}) {
    const auto value = core::system_env_var(name);
    // An empty value is a prefix of every path and would make each folder count as synced, so it
    // is skipped like an unset one.
    if (!value || value->empty()) continue;
    if (lowered.starts_with(core::to_lower(*value))) return false;
  }
  return true;
}

}  // namespace orivane::state
