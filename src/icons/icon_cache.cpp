#include "icons/icon_cache.hpp"

#include <atomic>
#include <chrono>

#include "core/winpath.hpp"
#include "imaging/icon.hpp"
#include "windows_rules/icon_cache_name.hpp"

namespace orivane::icons {
namespace {

// Each write has a twin of its own: two callers drawing the same icon at once (pages polling the running
// windows) never write into one twin, so the renamed file is always one whole picture.
std::string twin_name(std::string_view path) {
  static std::atomic<std::uint64_t> next{0};
  return std::string(core::winpath::file_name(path)) + "." + std::to_string(++next) + ".tmp";
}

}  // namespace

std::optional<std::string> cache_icon(platform::Files& files, platform::Shell& shell, std::string_view icons_dir,
                                      std::string_view key, std::string_view source, std::uint64_t mtime) {
  std::string path = windows_rules::icon_cache_name(icons_dir, key, mtime);
  if (files.exists(path)) return path;
  const auto bitmap = shell.item_icon(source, icon_size);
  if (!bitmap) return std::nullopt;
  const auto png = imaging::icon_png_from_bgra(bitmap->bgra, bitmap->width, bitmap->height);
  if (!png) return std::nullopt;
  const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
  if (files.write_file_atomic(path, bytes, twin_name(path))) return path;
  // The folder is made when the icon thread starts, but it can be deleted while the program runs.
  if (!files.create_folder(icons_dir) || !files.write_file_atomic(path, bytes, twin_name(path))) return std::nullopt;
  return path;
}

std::uint64_t modification_seconds(platform::Files& files, std::string_view path) {
  const auto info = files.info(path);
  if (!info) return 0;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(info->last_write.time_since_epoch()).count();
  return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

}  // namespace orivane::icons
