#pragma once
// The fence, region and ball commands: create_fence, update_fence, delete_fence, move_item, set_region,
// save_ball, the fence picture commands pick_fence_image and clear_fence_image, and the fences as a whole:
// organize_now and toggle_fences.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/table.hpp"
#include "platform/types.hpp"
#include "state/desktop.hpp"

namespace orivane::fences {

// The native window of a page's label; none while the window has none (set_region then does nothing).
using NativeWindow = std::function<std::optional<platform::WindowHandle>(std::string_view label)>;

// Also registers the reader of the "RegionRect" record.
core::Result<void> register_fence_commands(commands::CommandTable& table, const state::Desktop& desktop,
                                           NativeWindow native_window);

// "一键整理" as the tray, the dock, the ball and the pie start it: rescans the desktop folders and files the new
// items. Gives the note for the person when nothing was filed, so that an organise that found nothing to do does
// not pass unnoticed; none when the fences changed, which the person sees.
std::optional<std::string> organise_new_items(const state::Desktop& desktop);

// Gives up a fence picture: deletes the file when no fence shows it any more and it is one of the
// program's own copies. Takes the main lock itself.
void drop_fence_background(const state::Desktop& desktop, const std::optional<std::string>& path);

}  // namespace orivane::fences
