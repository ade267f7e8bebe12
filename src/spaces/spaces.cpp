#include "spaces/spaces.hpp"

#include <algorithm>

#include "core/winpath.hpp"
#include "windows_rules/known_folder.hpp"

namespace orivane::spaces {
namespace {

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const auto end = std::find_if(path.begin(), path.end(), core::winpath::is_separator);
    const std::string_view part = path.substr(0, static_cast<std::size_t>(end - path.begin()));
    if (!part.empty() && part != ".") parts.push_back(part);
    path.remove_prefix(std::min(path.size(), part.size() + 1));
  }
  return parts;
}

}  // namespace

const config::Space& current_space(const config::Config& config) {
  const auto found = std::find_if(config.spaces.begin(), config.spaces.end(),
                                  [&](const config::Space& space) { return space.id == config.active_space; });
  if (found != config.spaces.end()) return *found;
  if (!config.spaces.empty()) return config.spaces.front();
  // Normalisation never leaves the list empty; a hand-made configuration still gets the system desktop.
  static const config::Space system = config::default_system_space();
  return system;
}

ActiveFolders active_folders(const config::Config& config) {
  const config::Space& space = current_space(config);
  return {space.id, space.path, space.scan_drive, config.system_desktop};
}

std::vector<std::string> space_watch_folders(const ActiveFolders& active, platform::KnownFolders& known_folders) {
  if (active.space_id != config::system_space_id) return {active.space_path};
  // Until the real Desktop is known there is no folder of its own to scan (never "", the current folder).
  std::vector<std::string> folders;
  if (!active.system_desktop.empty()) folders.push_back(active.system_desktop);
  if (auto all_users = windows_rules::known_folder_path(known_folders, platform::KnownFolder::public_desktop);
      all_users && !all_users->empty() && !same_path(*all_users, active.system_desktop)) {
    folders.push_back(std::move(*all_users));
  }
  return folders;
}

std::optional<std::string> space_drive_root(const ActiveFolders& active) {
  if (active.space_id == config::system_space_id || !active.scan_drive) return std::nullopt;
  const std::string& path = active.space_path;
  if (path.size() < 4 || path[1] != ':') return std::nullopt;
  return path.substr(0, 2) + "\\";
}

bool same_path(std::string_view a, std::string_view b) { return components(a) == components(b); }

}  // namespace orivane::spaces
