#pragma once
// The path of a known folder, or nothing when the shell cannot name it.

#include <optional>
#include <string>

#include "platform/known_folders.hpp"

namespace orivane::windows_rules {

std::optional<std::string> known_folder_path(platform::KnownFolders& folders, platform::KnownFolder folder);

}  // namespace orivane::windows_rules
