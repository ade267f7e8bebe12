#include "windows_rules/known_folder.hpp"

namespace orivane::windows_rules {

std::optional<std::string> known_folder_path(platform::KnownFolders& folders, platform::KnownFolder folder) {
  auto path = folders.path(folder);
  if (!path) return std::nullopt;
  return std::move(*path);
}

}  // namespace orivane::windows_rules
