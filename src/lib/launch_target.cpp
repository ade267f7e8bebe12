#include "lib/launch_target.hpp"

#include <string>
#include <vector>

#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::lib {
namespace {

bool is_scheme_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
}

std::vector<std::string> extensions_to_try(platform::Platform& platform, std::string_view name) {
  if (!core::winpath::extension(name).empty()) return {""};
  const std::string list = platform.shell.executable_extensions().value_or(".EXE;.CMD;.BAT;.COM");
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = list.find(';', start);
    out.push_back(list.substr(start, end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

}  // namespace

bool is_uri_like(std::string_view text) {
  const std::string_view trimmed = core::trim(text);
  if (trimmed.starts_with("::")) return true;
  const std::size_t colon = trimmed.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!is_scheme_character(trimmed[i])) return false;
  }
  return true;
}

bool find_on_path(platform::Platform& platform, std::string_view name) {
  if (name.empty()) return false;
  auto& files = platform.files;
  const bool absolute = core::winpath::drive_letter(name).has_value() || name.starts_with("\\\\");
  if (files.exists(absolute ? std::string(name) : core::winpath::join(files.current_folder(), name))) return true;
  if (name.find_first_of("\\/:") != std::string_view::npos) return false;
  const auto extensions = extensions_to_try(platform, name);
  for (const auto& folder : platform.shell.search_path()) {
    for (const auto& extension : extensions) {
      if (files.exists(core::winpath::join(folder, std::string(name) + extension))) return true;
    }
  }
  return false;
}

}  // namespace orivane::lib
