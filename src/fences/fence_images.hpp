#pragma once
// Fence background pictures: the program's own copy of a picked picture in the data directory's
// "backgrounds" folder (GIF copied as it is, anything else shrunk to 1600 pixels and re-encoded), and its
// deletion once no fence uses it. Only a plain file directly inside that folder is ever deleted: the path
// a fence stores comes from the pages and may point anywhere.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/records.hpp"
#include "platform/files.hpp"

namespace orivane::fences {

std::string backgrounds_folder(std::string_view data_dir);

// Whether a fence id can be part of a file name: no separators, no "..", no character Windows refuses.
bool is_safe_name_part(std::string_view text);

// Copies or re-encodes the picked picture into the backgrounds folder under a fresh name made from the
// (already looked-up) fence id and returns its path. Nothing is written, and nothing is returned, for a
// picture without an extension, one that cannot be read or decoded, or an id unfit for a file name.
std::optional<std::string> store_fence_background(platform::Files& files, std::string_view data_dir,
                                                  std::string_view fence_id, std::string_view picked);

// Whether some fence shows exactly this path.
bool background_in_use(const std::vector<config::Fence>& fences, std::string_view path);

// Deletes the file when it is a plain file (no link) whose real path lies directly in the backgrounds
// folder; any other path is left alone. Failures are silent.
void delete_background_file(platform::Files& files, std::string_view data_dir, std::string_view path);

}  // namespace orivane::fences
