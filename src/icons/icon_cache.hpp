#pragma once
// Icons: the icon cache of desktop items, pins and search hits. An icon is drawn once by the shell at 96 by
// 96 pixels, stored as a PNG in the data directory's "icons" folder under icon_cache_name, and reused while
// the source's modification time is unchanged. The "icons" thread (icon_worker.hpp) does the drawing and
// reports its results in groups.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.hpp"

namespace orivane::icons {

inline constexpr std::uint32_t icon_size = 96;

// The cached PNG for (key, mtime): reused when an entry of that name exists, else drawn from `source` and
// written through a temporary twin, making `icons_dir` again when it has gone. Nothing when the shell gives no
// icon or the file cannot be written.
std::optional<std::string> cache_icon(platform::Files& files, platform::Shell& shell, std::string_view icons_dir,
                                      std::string_view key, std::string_view source, std::uint64_t mtime);

// The last write of a file in whole Unix seconds; 0 when it cannot be read or lies before 1970.
std::uint64_t modification_seconds(platform::Files& files, std::string_view path);

}  // namespace orivane::icons
