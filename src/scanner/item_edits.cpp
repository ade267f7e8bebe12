/*
 * Renames entries on disk and keeps the fences' item lists in step. rename_entry touches only the
 * disk and hands back the new id, which replace_id_in_fences then carries into the model.
 * move_item_into_fence works on the model alone and may store a learned category, which
 * fence_for_item later prefers to the item's own.
 */
#include "scanner/item_edits.hpp"

#include <algorithm>

#include "core/log.hpp"
#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "scanner/organize.hpp"
#include "windows_rules/error_reason.hpp"

namespace orivane::scanner {
namespace {

using core::user_error;

constexpr std::string_view forbidden_name_characters = "\\/:*?\"<>|";

bool is_valid_name(std::string_view name) {
  // Both separators are among the forbidden characters, so a name cannot move the entry to another
  // folder. Windows drops a trailing dot, which would leave the file under another name than its
  // id says.
  return !name.empty() && name.find_first_of(forbidden_name_characters) == std::string_view::npos &&
         !name.ends_with('.');
}

}  // namespace

core::Result<std::string> rename_entry(platform::Files& files, std::string_view old_path, std::string_view kind,
                                       std::string_view name) {
  if (kind == item_kind::system) return user_error("系统图标不能重命名");
  const std::string_view trimmed = core::trim(name);
  if (!is_valid_name(trimmed)) return user_error("名称不能为空，也不能包含 \\ / : * ? \" < > |");

  std::string file_name(trimmed);
  // A shortcut named "Mail" becomes "Mail.lnk"; kinds other than these two keep the name as typed,
  // extension included.
  if (kind == item_kind::url) file_name += ".url";
  if (kind == item_kind::shortcut) file_name += ".lnk";
  const std::string new_path = core::winpath::join(core::winpath::parent(old_path), file_name);
  std::string new_id = core::winpath::path_id(new_path);
  // The same entry under another letter case is no conflict; anything else at the new path is.
  const bool same_entry = new_id == core::winpath::path_id(old_path);
  const auto taken = [&] { return user_error("已经有名为「" + file_name + "」的文件"); };
  if (!same_entry && files.exists(new_path)) return taken();
  if (auto renamed = files.rename(old_path, new_path, platform::ExistingTarget::fail); !renamed) {
    // An entry can appear between the exists check and the rename, so this failure gets the same
    // message.
    if (renamed.error().code == platform::error_code::already_exists) return taken();
    // The system's own words, which the person's message leaves out, for whoever reads the log.
    core::write_log("rename: " + renamed.error().message);
    return user_error("重命名失败：" + windows_rules::reason_for_person(renamed.error()));
  }
  return new_id;
}

void replace_id_in_fences(config::Config& config, std::string_view old_id, const std::string& new_id) {
  for (auto& fence : config.fences) {
    if (std::find(fence.items.begin(), fence.items.end(), new_id) != fence.items.end()) {
      std::erase(fence.items, old_id);
      continue;
    }
    // std::replace takes both values as one type, hence the string made from the view. Renaming b
    // to d turns [a, b, c] into [a, d, c].
    std::replace(fence.items.begin(), fence.items.end(), std::string(old_id), new_id);
  }
}

void move_item_into_fence(config::Config& config, const ItemMap& items, std::string_view item, std::string_view to,
                          std::optional<std::size_t> index) {
  std::optional<std::string> learn_key;
  // An item missing from the map is still moved, but teaches nothing.
  if (const auto found = items.find(std::string(item)); found != items.end()) learn_key = found->second.learn_key;
  // Erasing comes first, so the index counts the list without the item: moving a to 2 in [a, b, c]
  // gives [b, c, a].
  for (auto& fence : config.fences) std::erase(fence.items, item);
  const auto target = std::find_if(config.fences.begin(), config.fences.end(),
                                   [&](const config::Fence& fence) { return fence.id == to; });
  if (target == config.fences.end()) return;
  auto& list = target->items;
  const std::size_t at = index && *index <= list.size() ? *index : list.size();
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::string(item));
  if (target->category && *target->category != inbox_category && learn_key) {
    config.learned.insert_or_assign(*learn_key, *target->category);
  }
}

}  // namespace orivane::scanner
