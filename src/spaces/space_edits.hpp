#pragma once
// The rules of adding, changing and removing spaces, as checks and changes of the configuration alone. The
// commands take the main lock around them and do the folder creation, switching and broadcasting.

#include <optional>
#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/result.hpp"

namespace orivane::spaces {

inline constexpr std::string_view drive_root_text =
    "整个盘的根目录不能当 Windows 桌面（会让这个盘在“此电脑”里显示成“桌面”）。请关掉“切换时让 Windows "
    "桌面也指向这里”，或选盘里的一个文件夹";

struct NewSpace {
  std::string name;
  std::string path;  // normalised
  std::string color;
  bool sync_system = false;
  bool own_dock = false;
};

struct SpaceChange {
  std::string id;
  std::string name;
  std::string color;
  bool sync_system = false;
  bool own_dock = false;
  std::optional<std::string> wallpaper;
};

// White space trimmed, then cut to `limit` characters (not bytes).
std::string trim_and_cut(std::string_view text, std::size_t limit);

// The palette colour of a space added to a list of `count` spaces.
std::string palette_colour(std::size_t count);

// Checks a new space against the list and builds its record with `id` (colour from the palette when empty,
// a copy of the system dock's pins with its own dock). Changes nothing.
core::Result<config::Space> make_new_space(const config::Config& config, const NewSpace& request, std::string id);

// Applies a change to a stored space; gives back whether it is the active space. Refusals change nothing.
// On the active space a change of dock owner moves the live pins.
core::Result<bool> change_space(config::Config& config, const SpaceChange& change);

// Removes a space other than the system space; the active one is first made inactive in the configuration.
core::Result<void> remove_space_record(config::Config& config, std::string_view id);

}  // namespace orivane::spaces
