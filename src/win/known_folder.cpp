#include "win/known_folder.hpp"

namespace orivane::win {

std::optional<std::string> known_folder_path(platform::KnownFolders& folders, platform::KnownFolder folder) {
  auto path = folders.path(folder);
  if (!path) return std::nullopt;
  return std::move(*path);
}

}  // namespace orivane::win
