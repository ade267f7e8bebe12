#pragma once
// The user's two changes to items, as rules over the files and the model: giving an entry's file a new name
// on disk, and moving an item into a fence, which teaches the organiser the fence's category for that item's
// learn key. The items and fences features run them under the application's lock.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/result.hpp"
#include "platform/files.hpp"
#include "scanner/desktop_item.hpp"

namespace orivane::scanner {

// Renames the entry at `old_path` (an item of `kind`) to `name` (trimmed; ".lnk" or ".url" added back for
// shortcuts and Internet shortcuts), never replacing another entry; a change of letter case alone is allowed.
// Gives the new item id. A failure's message is the user's text and nothing was changed.
core::Result<std::string> rename_entry(platform::Files& files, std::string_view old_path, std::string_view kind,
                                       std::string_view name);

// Puts the new id where the old one stood; a fence that already lists the new id just loses the old one,
// so no fence ever lists an item twice.
void replace_id_in_fences(config::Config& config, std::string_view old_id, const std::string& new_id);

// Takes the item out of every fence and puts it into fence `to` at `index` (counted without the item; at
// the end when absent or past the end). A fence with a category other than "inbox" records the item's
// learn key in `learned`. An unknown fence id only takes the item out.
void move_item_into_fence(config::Config& config, const ItemMap& items, std::string_view item, std::string_view to,
                          std::optional<std::size_t> index);

}  // namespace orivane::scanner
