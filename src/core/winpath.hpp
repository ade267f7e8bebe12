#pragma once
// Windows path texts as the program speaks them: UTF-8, "\" separators ("/" accepted where read),
// drive letters, case-insensitive comparison. No file system is touched here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orivane::core::winpath {

bool is_separator(char c);

// "C:\Users" + "a.txt" -> "C:\Users\a.txt"; no separator is doubled.
std::string join(std::string_view folder, std::string_view name);
// The same into `out`, whose storage is reused.
void assign_join(std::string& out, std::string_view folder, std::string_view name);

// Text after the last separator ("" when the path ends with one).
std::string_view file_name(std::string_view path);

// The folder that holds the path: "C:\a\b" -> "C:\a", "C:\a" -> "C:\", "C:\" -> "" (none); a share's root
// "\\server\share" has none either.
std::string parent(std::string_view path);

// Lower-cased text after the last dot of the file name, without the dot; "" when the name has no dot
// or its only dot is its first character.
std::string extension(std::string_view path);

// A path on a network share, "\\server\share" or below it (not the "\\?\" and "\\.\" device forms).
bool is_unc(std::string_view path);

// The length of the share's root "\\server\share" at the start of a UNC path; 0 for any other path.
std::size_t unc_root_length(std::string_view path);

// A full path (drive or share) as Windows' own normalisation of a path text leaves it (GetFullPathNameW): "/"
// turned into "\", doubled separators single, "." and ".." resolved without climbing above the root, one period
// dropped from the end of every name followed by a separator, and every trailing period and space dropped from
// the last name. Any other text comes back as it is.
std::string normalized_full_path(std::string_view path);

// The form Windows' wide file calls take for a full path (drive or share): as it is up to 247 UTF-16 units (the
// limit of a folder's path); longer, the extended form "\\?\C:\…" or "\\?\UNC\server\share\…" of its
// normalized_full_path, since the system takes that form literally, trailing periods and spaces included.
std::string system_path_form(std::string_view path);

// Upper-case drive letter of "X:..." paths.
std::optional<char> drive_letter(std::string_view path);

// "C:\" for any path on drive C:; "" for a path without a drive letter.
std::string drive_root(std::string_view path);

std::string trim_trailing_separators(std::string_view path);

// Every "/" turned into "\".
std::string to_backslashes(std::string_view path);

// The id of a file-system entry: its full path in Unicode lower case.
std::string path_id(std::string_view path);
// The same into `id`, whose storage is reused.
void assign_path_id(std::string& id, std::string_view path);

bool equal(std::string_view a, std::string_view b);

// A shell namespace path ("::{...}") or a text with a URI scheme before its first colon: two or more ASCII
// letters, digits, "+", "." or "-" (so a drive letter is no scheme).
bool has_uri_scheme(std::string_view text);

// True when path is prefix itself or lies below it (case-insensitive, separators alike).
bool is_within(std::string_view path, std::string_view prefix);

}  // namespace orivane::core::winpath
