/*
 * Keeps one blurred PNG of the wallpaper in the data directory and fills the snapshot's wallpaper
 * record from it. The source's write time and the blur strength form the file name and, together
 * with the source path, the cache key. On a mismatch the old copies are deleted, a new one is
 * attempted and the cache is overwritten whether or not that worked; the record then takes its
 * size from the cache.
 */
#include "state/snapshot/wallpaper_copy.hpp"

#include <chrono>
#include <span>

#include "core/winpath.hpp"
#include "imaging/wallpaper.hpp"

namespace orivane::state {
namespace {

// Gives 0 for a source that cannot be queried or whose time lies before the epoch, so a copy name
// can still be built.
std::uint64_t modified_seconds(platform::Files& files, std::string_view path) {
  const auto info = files.info(path);
  if (!info) return 0;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(info->last_write.time_since_epoch()).count();
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

void delete_old_copies(platform::Files& files, std::string_view data_dir) {
  const auto entries = files.list(data_dir);
  if (!entries) return;
  for (const auto& entry : *entries) {
    if (!entry.is_directory() && entry.name.starts_with(wallpaper_copy_prefix)) {
      (void)files.remove_file(core::winpath::join(data_dir, entry.name));
    }
  }
}

// Width and height of the wallpaper when the copy was written; 0 and 0 on any failure.
std::pair<std::uint32_t, std::uint32_t> make_copy(platform::Files& files, std::string_view source,
                                                  std::uint32_t frost_blur, std::string_view copy_path) {
  const auto bytes = files.read_file(source);
  if (!bytes) return {0, 0};
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  const auto blurred = imaging::make_blurred_wallpaper(data, core::winpath::extension(source), frost_blur);
  if (!blurred) return {0, 0};
  const std::string_view png(reinterpret_cast<const char*>(blurred->png.data()), blurred->png.size());
  // The size is returned only once the PNG is written, so a nonzero width in the cache means the
  // whole attempt succeeded.
  if (!files.write_file_atomic(copy_path, png, "")) return {0, 0};
  return {blurred->width, blurred->height};
}

}  // namespace

const core::json::Record<WallpaperInfo>& json_record(std::type_identity<WallpaperInfo>) {
  static const core::json::Record<WallpaperInfo> record{"WallpaperInfo",
                                                        {{"path", &WallpaperInfo::path},
                                                         {"width", &WallpaperInfo::width},
                                                         {"height", &WallpaperInfo::height},
                                                         {"style", &WallpaperInfo::style},
                                                         {"color", &WallpaperInfo::color}}};
  return record;
}

// For example, 1700000000 and 20 give "wallpaper-1700000000-20.png".
std::string wallpaper_copy_name(std::uint64_t modified, std::uint32_t frost_blur) {
  return std::string(wallpaper_copy_prefix) + std::to_string(modified) + "-" + std::to_string(frost_blur) + ".png";
}

void resolve_blurred_wallpaper(platform::Files& files, std::string_view data_dir, std::string_view source,
                               std::uint32_t frost_blur, WallpaperCache& cache, WallpaperInfo& info) {
  const std::uint64_t modified = modified_seconds(files, source);
  const std::string copy_path = core::winpath::join(data_dir, wallpaper_copy_name(modified, frost_blur));
  // The file is checked too, so a copy deleted from the data directory is made again though the
  // cache still matches.
  const bool hit =
      cache.source == source && cache.modified == modified && cache.frost_blur == frost_blur && files.exists(copy_path);
  if (!hit) {
    // This must come before the new copy is written: that file carries the same prefix and would
    // be deleted with the rest.
    delete_old_copies(files, data_dir);
    const auto [width, height] = make_copy(files, source, frost_blur, copy_path);
    cache = WallpaperCache{std::string(source), modified, width, height, frost_blur};
  }
  info.width = cache.width;
  info.height = cache.height;
  info.path.reset();
  // A width of 0 marks a failed attempt; the second check covers a file that has gone since.
  if (cache.width != 0 && files.exists(copy_path)) info.path = copy_path;
}

}  // namespace orivane::state
