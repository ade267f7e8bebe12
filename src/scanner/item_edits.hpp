#pragma once
// The user's two changes to items: giving an entry's file a new name on disk (the item stays in its fence
// under its new id), and moving an item into a fence, which teaches the organiser the fence's category for
// that item's learn key.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "scanner/refresh.hpp"

namespace orivane::scanner {

// Renames the item's file or folder to `name` (trimmed; ".lnk" or ".url" added back for shortcuts and
// Internet shortcuts), never replacing another entry; a change of letter case alone is allowed. Then
// refreshes the desktop. A failure's message is the user's text and nothing was changed.
core::Result<void> rename_item(const DesktopContext& desktop, std::string_view id, std::string_view name);

// Takes the item out of every fence and puts it into fence `to` at `index` (counted without the item; at
// the end when absent or past the end). A fence with a category other than "inbox" records the item's
// learn key in `learned`. An unknown fence id only takes the item out. Marks dirty and broadcasts.
void move_fence_item(const DesktopContext& desktop, std::string_view item, std::string_view to,
                     std::optional<std::size_t> index);

}  // namespace orivane::scanner
