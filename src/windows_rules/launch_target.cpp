#include "windows_rules/launch_target.hpp"

#include <vector>

#include "core/text.hpp"
#include "core/winpath.hpp"

namespace orivane::windows_rules {
namespace {

namespace winpath = core::winpath;

constexpr std::string_view default_executable_extensions = ".EXE;.CMD;.BAT;.COM";

bool is_absolute(std::string_view path) { return winpath::drive_letter(path).has_value() || path.starts_with("\\\\"); }

// Every piece between ";" separators, empty pieces included.
std::vector<std::string_view> split_extensions(std::string_view list) {
  std::vector<std::string_view> out;
  while (true) {
    const auto cut = list.find(';');
    out.push_back(list.substr(0, cut));
    if (cut == std::string_view::npos) return out;
    list.remove_prefix(cut + 1);
  }
}

}  // namespace

bool is_uri_like(std::string_view text) { return winpath::has_uri_scheme(core::trim(text)); }

bool find_on_path(platform::Files& files, platform::Shell& shell, std::string_view name) {
  if (name.empty()) return false;
  const std::string itself = is_absolute(name) ? std::string(name) : winpath::join(files.current_folder(), name);
  if (files.exists(itself)) return true;
  if (name.find_first_of("\\/:") != std::string_view::npos) return false;
  const std::optional<std::string> listed = shell.executable_extensions();
  const std::vector<std::string_view> extensions =
      winpath::extension(name).empty()
          ? split_extensions(listed ? std::string_view(*listed) : default_executable_extensions)
          : std::vector<std::string_view>{""};
  for (const auto& folder : shell.search_path()) {
    for (const auto extension : extensions) {
      if (files.exists(winpath::join(folder, std::string(name) + std::string(extension)))) return true;
    }
  }
  return false;
}

bool is_launch_target(platform::Files& files, platform::Shell& shell, std::string_view target) {
  return is_uri_like(target) || find_on_path(files, shell, target);
}

}  // namespace orivane::windows_rules
