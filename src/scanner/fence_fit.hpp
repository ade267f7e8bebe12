#pragma once
// Fences the program sized follow the icon size: when it changes, such a fence takes the height that shows its
// items at the new size, where it stands. A fence the person resized keeps the height they gave it.

#include <cstdint>

#include "config/records.hpp"

namespace orivane::scanner {

// Whether the fence's height is the one fence_height gives for its items at `icon_size`.
bool sized_by_program(const config::Fence& fence, std::uint32_t icon_size);

// `changed` is the fence as a page sent it over `stored`. When it draws its items at another size and kept the
// stored height of a fence the program sized, it takes the height for the new size.
void refit_changed_fence(const config::Fence& stored, config::Fence& changed, const config::Settings& settings);

// The settings' icon size was `before` and is now the one in `config`: every fence without a size of its own,
// on the shown desktop and kept by the other spaces, that the program sized takes the height for the new size.
void refit_to_settings_icon_size(config::Config& config, std::uint32_t before);

}  // namespace orivane::scanner
