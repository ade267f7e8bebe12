#include "spaces/space_edits.hpp"

#include <algorithm>
#include <array>

#include "core/text.hpp"
#include "spaces/folder_path.hpp"
#include "spaces/space_model.hpp"

namespace orivane::spaces {
namespace {

constexpr std::size_t name_limit = 40;
constexpr std::size_t colour_limit = 16;
constexpr std::array<std::string_view, 6> palette{"#3d6bff", "#e0832f", "#1f9d6b", "#c2459a", "#8a6bd6", "#d14b4b"};

core::Result<std::string> checked_name(std::string_view name) {
  std::string trimmed = trim_and_cut(name, name_limit);
  if (trimmed.empty()) return core::user_error("名称不能为空");
  return trimmed;
}

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string trim_and_cut(std::string_view text, std::size_t limit) {
  const std::string clean = core::sanitize_utf8(core::trim(text));
  std::size_t characters = 0;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (is_utf8_continuation(clean[i])) continue;
    if (characters == limit) return clean.substr(0, i);
    ++characters;
  }
  return clean;
}

std::string palette_colour(std::size_t count) {
  return std::string(palette[(count + palette.size() - 1) % palette.size()]);
}

core::Result<config::Space> make_new_space(const config::Config& config, const NewSpace& request, std::string id) {
  auto name = checked_name(request.name);
  if (!name) return name.error();
  const std::string path = normalize_folder_path(request.path);
  if (!is_drive_folder(path)) return core::user_error("请选择一个本地盘上的文件夹");
  if (std::any_of(config.spaces.begin(), config.spaces.end(),
                  [&](const config::Space& space) { return !space.path.empty() && same_folder(space.path, path); })) {
    return core::user_error("这个文件夹已经是一个桌面了");
  }
  if (!config.system_desktop.empty() && same_folder(config.system_desktop, path)) {
    return core::user_error("这是系统桌面本身，不用再添加");
  }
  if (request.sync_system && is_drive_root(path)) return core::user_error(std::string(drive_root_text));
  if (config.spaces.size() >= max_spaces) return core::user_error("最多 " + std::to_string(max_spaces) + " 个桌面");
  config::Space space;
  space.id = std::move(id);
  space.name = std::move(*name);
  space.path = path;
  space.color = trim_and_cut(request.color, colour_limit);
  if (space.color.empty()) space.color = palette_colour(config.spaces.size());
  space.sync_system = request.sync_system;
  space.own_dock = request.own_dock;
  if (request.own_dock) space.pins = system_dock_pins(config);
  return space;
}

core::Result<bool> change_space(config::Config& config, const SpaceChange& change) {
  auto name = checked_name(change.name);
  if (!name) return name.error();
  const std::string old_owner = space_id_or_system(config.spaces, config.active_space);
  const auto found = std::find_if(config.spaces.begin(), config.spaces.end(),
                                  [&](const config::Space& space) { return space.id == change.id; });
  if (found == config.spaces.end()) return core::user_error(std::string(removed_space_text));
  const bool is_system = found->id == config::system_space_id;
  if (!is_system && change.sync_system && found->path.size() == 3)
    return core::user_error(std::string(drive_root_text));
  found->name = std::move(*name);
  if (std::string colour = trim_and_cut(change.color, colour_limit); !colour.empty()) found->color = std::move(colour);
  if (!is_system) {
    found->sync_system = change.sync_system;
    found->own_dock = change.own_dock;
  }
  const bool blank = !change.wallpaper || core::trim(*change.wallpaper).empty();
  found->wallpaper = blank ? std::nullopt : change.wallpaper;
  const bool active = config.active_space == change.id;
  if (active) {
    const std::string new_owner = space_id_or_system(config.spaces, config.active_space);
    if (new_owner != old_owner) move_dock_pins(config, old_owner, new_owner);
  }
  return active;
}

core::Result<void> remove_space_record(config::Config& config, std::string_view id) {
  if (id == config::system_space_id) return core::user_error("系统桌面不能删除");
  if (config.active_space == id) {
    if (auto selected = select_space(config, config::system_space_id); !selected) return selected;
  }
  const auto found = std::find_if(config.spaces.begin(), config.spaces.end(),
                                  [&](const config::Space& space) { return space.id == id; });
  if (found == config.spaces.end()) return core::user_error(std::string(removed_space_text));
  config.spaces.erase(found);
  return core::ok();
}

}  // namespace orivane::spaces
