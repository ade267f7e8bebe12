#pragma once
// Known folders: where the shell keeps the user's special folders, and the redirection of one of them.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace orivane::platform {

enum class KnownFolder { desktop, public_desktop, local_app_data, programs, common_programs, profile };

// The folder's id as the shell writes it ("{B4BFCC3A-DB2C-424C-B029-7FE99A87C641}" for the Desktop).
std::string_view known_folder_id(KnownFolder folder);
// The folder with that id (letter case ignored; braces required).
std::optional<KnownFolder> known_folder_from_id(std::string_view id);

class KnownFolders {
 public:
  virtual ~KnownFolders() = default;
  virtual core::Result<std::string> path(KnownFolder folder) = 0;
  // Points the folder at another location (the location is not moved or created).
  virtual core::Result<void> redirect(KnownFolder folder, std::string_view path) = 0;
};

}  // namespace orivane::platform
