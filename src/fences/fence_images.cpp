/*
 * Makes the stored copy of a picked fence picture, tells whether a fence still shows a path, and
 * deletes a copy. Storing builds a path from the folder, a fresh id and an extension; deleting
 * takes a path and checks its text first, then its real parent folder, then what kind of file it
 * is. Deletion does not ask whether a fence still uses the file, so the caller has to consult
 * background_in_use beforehand.
 */
#include "fences/fence_images.hpp"

#include <algorithm>
#include <span>

#include "core/id.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "imaging/fence_background.hpp"
#include "platform/files.hpp"

namespace orivane::fences {
namespace {

namespace winpath = core::winpath;

// Compares whole steps between either kind of slash, so "a/../b" is caught while "a..b" passes.
bool has_dot_dot_step(std::string_view path) {
  while (!path.empty()) {
    const auto cut = path.find_first_of("\\/");
    // With no slash left, cut is npos and substr takes the whole rest, so a closing ".." is seen
    // as well.
    if (path.substr(0, cut) == "..") return true;
    if (cut == std::string_view::npos) return false;
    path.remove_prefix(cut + 1);
  }
  return false;
}

}  // namespace

std::string backgrounds_folder(std::string_view data_dir) { return winpath::join(data_dir, "backgrounds"); }

bool is_safe_name_part(std::string_view text) {
  if (text.empty() || text == "." || text.find("..") != std::string_view::npos) return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
  });
}

std::optional<std::string> store_fence_background(platform::Files& files, std::string_view data_dir,
                                                  std::string_view fence_id, std::string_view picked) {
  const std::string extension = winpath::extension(picked);
  if (extension.empty() || !is_safe_name_part(fence_id)) return std::nullopt;
  const auto bytes = files.read_file(picked);
  if (!bytes) return std::nullopt;
  const std::span<const std::uint8_t> pixels(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  auto picture = imaging::make_fence_background(pixels, extension);
  if (!picture) return std::nullopt;
  const std::string folder = backgrounds_folder(data_dir);
  (void)files.create_folder(folder);
  // The extension comes from the finished picture, not from the picked file, since re-encoding may
  // change the format.
  const std::string path = winpath::join(folder, core::new_id(fence_id) + "." + picture->extension);
  const std::string_view content(reinterpret_cast<const char*>(picture->bytes.data()), picture->bytes.size());
  if (!files.write_file_atomic(path, content, "")) return std::nullopt;
  return path;
}

bool background_in_use(const std::vector<config::Fence>& fences, std::string_view path) {
  return std::any_of(fences.begin(), fences.end(),
                     [&](const config::Fence& fence) { return fence.style.image && *fence.style.image == path; });
}

void delete_background_file(platform::Files& files, std::string_view data_dir, std::string_view path) {
  if (has_dot_dot_step(path) || !is_safe_name_part(winpath::file_name(path))) return;
  const auto folder = files.canonical(backgrounds_folder(data_dir));
  const auto parent = files.canonical(winpath::parent(path));
  // Both folders are resolved before they are compared, so a file in a subfolder does not match. A
  // folder that cannot be resolved ends the deletion.
  if (!folder || !parent || !winpath::equal(*folder, *parent)) return;
  const auto info = files.info(path);
  if (!info || info->is_directory() || (info->attributes & platform::file_attribute::reparse_point) != 0) return;
  (void)files.remove_file(path);
}

}  // namespace orivane::fences
