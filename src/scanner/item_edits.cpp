#include "scanner/item_edits.hpp"

#include <algorithm>

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "scanner/organize.hpp"

namespace orivane::scanner {
namespace {

constexpr std::string_view forbidden_name_characters = "\\/:*?\"<>|";

core::Error user_error(std::string text) { return core::Error{0, std::move(text)}; }

bool is_valid_name(std::string_view name) {
  return !name.empty() && name.find_first_of(forbidden_name_characters) == std::string_view::npos &&
         !name.ends_with('.');
}

// Puts the new id where the old one stood; a fence that already lists the new id just loses the old one,
// so no fence ever lists an item twice.
void replace_id_in_fences(config::Config& config, std::string_view old_id, const std::string& new_id) {
  for (auto& fence : config.fences) {
    if (std::find(fence.items.begin(), fence.items.end(), new_id) != fence.items.end()) {
      std::erase(fence.items, old_id);
      continue;
    }
    std::replace(fence.items.begin(), fence.items.end(), std::string(old_id), new_id);
  }
}

}  // namespace

core::Result<void> rename_item(const DesktopContext& desktop, std::string_view id, std::string_view name) {
  lib::AppState& state = desktop.state;
  std::string old_path;
  std::string kind;
  {
    std::lock_guard main_guard(state.main.mutex);
    const auto& items = state.main.value.items;
    const auto found = items.find(std::string(id));
    if (found == items.end()) return user_error("该图标已不在桌面上");
    old_path = found->second.path;
    kind = found->second.kind;
  }
  if (kind == item_kind::system) return user_error("系统图标不能重命名");
  const std::string_view trimmed = core::trim(name);
  if (!is_valid_name(trimmed)) return user_error("名称不能为空，也不能包含 \\ / : * ? \" < > |");

  std::string file_name(trimmed);
  if (kind == item_kind::url) file_name += ".url";
  if (kind == item_kind::shortcut) file_name += ".lnk";
  const std::string new_path = core::winpath::join(core::winpath::parent(old_path), file_name);
  const std::string new_id = core::winpath::path_id(new_path);
  // The same entry under another letter case is no conflict; anything else at the new path is.
  const bool same_entry = new_id == core::winpath::path_id(old_path);
  const auto taken = [&] { return user_error("已经有名为「" + file_name + "」的文件"); };
  if (!same_entry && desktop.platform.files.exists(new_path)) return taken();
  if (auto renamed = desktop.platform.files.rename(old_path, new_path, platform::ExistingTarget::fail); !renamed) {
    if (renamed.error().code == platform::error_code::already_exists) return taken();
    return user_error("重命名失败：" + renamed.error().message);
  }

  {
    std::lock_guard main_guard(state.main.mutex);
    replace_id_in_fences(state.main.value.config, id, new_id);
  }
  state.dirty.store(true);
  refresh_desktop(desktop);
  return core::ok();
}

void move_fence_item(const DesktopContext& desktop, std::string_view item, std::string_view to,
                     std::optional<std::size_t> index) {
  lib::AppState& state = desktop.state;
  {
    std::lock_guard main_guard(state.main.mutex);
    lib::MainState& main = state.main.value;
    std::optional<std::string> learn_key;
    if (const auto found = main.items.find(std::string(item)); found != main.items.end()) {
      learn_key = found->second.learn_key;
    }
    for (auto& fence : main.config.fences) std::erase(fence.items, item);
    const auto target = std::find_if(main.config.fences.begin(), main.config.fences.end(),
                                     [&](const config::Fence& fence) { return fence.id == to; });
    if (target != main.config.fences.end()) {
      auto& list = target->items;
      const std::size_t at = index && *index <= list.size() ? *index : list.size();
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::string(item));
      if (target->category && *target->category != inbox_category && learn_key) {
        main.config.learned.insert_or_assign(*learn_key, *target->category);
      }
    }
  }
  state.dirty.store(true);
  if (desktop.broadcast_state) desktop.broadcast_state();
}

}  // namespace orivane::scanner
