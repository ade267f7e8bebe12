#pragma once
// The launch bodies of desktop items, pins and search hits, and the four item actions. Each joins a COM
// apartment on its own thread first, since these run on pool or action threads.

#include <string_view>

#include "core/result.hpp"
#include "platform/platform.hpp"

namespace orivane::items {

// open_target with no arguments.
core::Result<void> launch_target_body(platform::Platform& platform, std::string_view target);
core::Result<void> launch_pin_body(platform::Platform& platform, std::string_view target, std::string_view args);

// Shows the entry selected in an Explorer window; the outcome is not reported.
void reveal_in_explorer(platform::Platform& platform, std::string_view path);

// "open", "reveal", "recycle" or "properties", compared exactly; any other text does nothing. "open" is
// open_target, whose failure is the user's text (the shell is asked to show no dialog of its own). "recycle"
// only ever moves the entry to the recycle bin, and its failure is the user's text (the file would
// otherwise seem gone from the page's point of view while it is still on the desktop); "reveal" and
// "properties" show the shell's own windows, so their failures are silent.
core::Result<void> run_item_action(platform::Platform& platform, std::string_view action, std::string_view path);

}  // namespace orivane::items
