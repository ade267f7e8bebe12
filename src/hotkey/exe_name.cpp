#include "core/text.hpp"
#include "core/winpath.hpp"
#include "hotkey/hotkey.hpp"

namespace orivane::hotkey {

std::string normalize_exe_name(std::string_view name_or_path) {
  constexpr std::string_view suffix = ".exe";
  std::string_view name = core::trim(name_or_path);
  // A path copied from a shortcut or a command line often arrives in double quotes.
  while (!name.empty() && name.front() == '"') name.remove_prefix(1);
  while (!name.empty() && name.back() == '"') name.remove_suffix(1);
  std::string lowered = core::to_lower(core::trim(core::winpath::file_name(name)));
  if (lowered.empty() || lowered.ends_with(suffix)) return lowered;
  return lowered + std::string(suffix);
}

}  // namespace orivane::hotkey
