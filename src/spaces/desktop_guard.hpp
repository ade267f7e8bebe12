#pragma once
// The desktop guard: a child process of our own executable that waits for the main process to end, however
// it ends, and then puts back the Desktop folder and wallpaper its journal records.

#include <cstdint>
#include <ostream>
#include <string_view>

#include "platform/platform.hpp"

namespace orivane::spaces {

// The line the guard writes on its output once it holds its parent: until then a kill of the parent would
// go unseen, so the parent changes nothing before reading it.
inline constexpr std::string_view desktop_guard_watching = "watching";

// The guard's body: 1 when the parent cannot be opened (nothing restored), else 0 after the parent ended and
// the journal, if any, was applied.
int run_desktop_guard(platform::Platform& platform, std::uint32_t parent_id, std::string_view data_dir,
                      std::ostream& output);

}  // namespace orivane::spaces
