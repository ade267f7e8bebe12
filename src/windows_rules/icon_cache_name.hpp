#pragma once
// The file name under which an entry's icon is cached: a hash of the key, the source's modification time and the
// icon size, so a changed source simply gets a new name.

#include <cstdint>
#include <string>
#include <string_view>

namespace orivane::windows_rules {

// The icons folder joined with 16 lower-case hexadecimal digits of FNV-1a-64 over "text|mtime|96" and ".png".
std::string icon_cache_name(std::string_view icons_folder, std::string_view text, std::uint64_t mtime);

}  // namespace orivane::windows_rules
