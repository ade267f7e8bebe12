#pragma once
// Folder path texts as the spaces compare and accept them: the one normaliser every desktop folder passes
// through before a comparison, and the tests that keep a space's folder on a local drive.

#include <string>
#include <string_view>

namespace orivane::spaces {

// Trims white space and double quotes from both ends, turns "/" into "\", removes trailing backslashes beyond
// a drive root ("D:\\" stays "D:\") and completes a bare "D:" to "D:\". Case is kept; nothing is resolved.
std::string normalize_folder_path(std::string_view text);

// Both texts normalised, then equal ignoring the case of ASCII letters only.
bool same_folder(std::string_view a, std::string_view b);

// An absolute folder on a drive letter ("D:\" or below it) with no "." or ".." step and no empty component:
// never relative, "D:foo", UNC or a shell namespace path. `path` is a normalised text.
bool is_drive_folder(std::string_view path);

// A normalised drive root such as "D:\".
bool is_drive_root(std::string_view path);

// A Desktop folder that may be put back: a drive folder or a UNC share path, never empty or relative.
bool is_restorable_desktop(std::string_view path);

}  // namespace orivane::spaces
