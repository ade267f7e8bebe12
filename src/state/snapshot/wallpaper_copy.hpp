#pragma once
// The blurred, shrunk copy of the wallpaper that frosted fences and pop-ups draw behind themselves. One
// copy at a time lives in the data directory as "wallpaper-<modified>-<frostBlur>.png"; an in-memory
// record says which wallpaper and blur it was made from, so a snapshot makes it again only on a change.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/json/record.hpp"
#include "platform/files.hpp"

namespace orivane::state {

// The last copy made or attempted; width and height are 0 after a failed attempt.
struct WallpaperCache {
  std::string source;
  std::uint64_t modified = 0;  // the source's last write, Unix seconds
  std::uint32_t width = 0;     // of the wallpaper itself
  std::uint32_t height = 0;
  std::uint32_t frost_blur = 0;
};

// The snapshot's `wallpaper` object.
struct WallpaperInfo {
  std::optional<std::string> path;  // the blurred copy
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string style = "fill";
  std::string color = "#000000";
};

const core::json::Record<WallpaperInfo>& json_record(std::type_identity<WallpaperInfo>);

inline constexpr std::string_view wallpaper_copy_prefix = "wallpaper-";

// "wallpaper-<modified>-<frostBlur>.png".
std::string wallpaper_copy_name(std::uint64_t modified, std::uint32_t frost_blur);

// Fills path, width and height of `info` for the wallpaper at `source`: adopts the copy the cache names when
// source, modification time and blur match and the file exists; otherwise deletes every "wallpaper-" file of
// the data directory and makes a new copy. Call it under the cache's lock, so two snapshots never decode at
// once. Never fails: a wallpaper that cannot be read, decoded or written gives no path and a 0 size.
void resolve_blurred_wallpaper(platform::Files& files, std::string_view data_dir, std::string_view source,
                               std::uint32_t frost_blur, WallpaperCache& cache, WallpaperInfo& info);

}  // namespace orivane::state
