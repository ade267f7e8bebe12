#include "win/icon_cache_name.hpp"

#include <cstdio>

#include "core/winpath.hpp"

namespace orivane::win {

std::string icon_cache_name(std::string_view icons_folder, std::string_view text, std::uint64_t mtime) {
  const std::string keyed = std::string(text) + "|" + std::to_string(mtime) + "|96";
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : keyed) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x100000001b3ull;
  }
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(hash));
  return core::winpath::join(icons_folder, name);
}

}  // namespace orivane::win
