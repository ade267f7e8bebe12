#pragma once
// Renaming a desktop item: its file or folder gets the new name on disk and the item stays at its place in
// its fence under its new id.

#include <string_view>

#include "core/result.hpp"
#include "state/desktop.hpp"

namespace orivane::items {

// Renames the item's entry (see scanner::rename_entry), then refreshes the desktop. A failure's message is
// the user's text and nothing was changed. Takes the main lock itself.
core::Result<void> rename_item(const state::Desktop& desktop, std::string_view id, std::string_view name);

}  // namespace orivane::items
