#include "windows_rules/icon_cache_name.hpp"

#include <cstdio>
#include <span>

#include "core/fnv1a.hpp"
#include "core/winpath.hpp"

namespace orivane::windows_rules {

std::string icon_cache_name(std::string_view icons_folder, std::string_view text, std::uint64_t mtime) {
  const std::string keyed = std::string(text) + "|" + std::to_string(mtime) + "|96";
  const std::uint64_t hash =
      core::fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(keyed.data()), keyed.size()));
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(hash));
  return core::winpath::join(icons_folder, name);
}

}  // namespace orivane::windows_rules
