#pragma once
// Moving a desktop item into a fence (the move_item command and a drop on a fence).

#include <cstddef>
#include <optional>
#include <string_view>

#include "state/desktop.hpp"

namespace orivane::fences {

// Runs scanner::move_item_into_fence on the live state under the main lock, lays the fences out again, marks
// dirty and broadcasts.
void move_fence_item(const state::Desktop& desktop, std::string_view item, std::string_view to,
                     std::optional<std::size_t> index);

}  // namespace orivane::fences
