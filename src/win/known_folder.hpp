#pragma once
// The path of a known folder, or nothing when the shell cannot name it.

#include <optional>
#include <string>

#include "platform/known_folders.hpp"

namespace orivane::win {

std::optional<std::string> known_folder_path(platform::KnownFolders& folders, platform::KnownFolder folder);

}  // namespace orivane::win
