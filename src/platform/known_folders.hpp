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
// Whether the text is a GUID written as hexadecimal groups of 8, 4, 4, 4 and 12 digits joined by hyphens,
// without braces (36 characters).
bool is_guid_text(std::string_view text);
// A GUID text in braces: the form every folder id takes.
bool is_folder_id(std::string_view id);

class KnownFolders {
 public:
  virtual ~KnownFolders() = default;
  virtual core::Result<std::string> path(KnownFolder folder) = 0;
  // The path of any known folder by its id ("{905E63B6-C1BF-494E-B29C-65B732D3D21A}"; letter case ignored).
  // An id that is no GUID in braces fails with error_code::invalid_parameter.
  virtual core::Result<std::string> path_by_id(std::string_view id) = 0;
  // Points the folder at another location (the location is not moved or created).
  virtual core::Result<void> redirect(KnownFolder folder, std::string_view path) = 0;
};

}  // namespace orivane::platform
