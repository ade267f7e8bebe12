#pragma once
// The fence commands' changes to the configuration, as plain functions of it: making a fence where the
// user asked, replacing a fence by id, and deleting one without losing its items.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/args.hpp"
#include "config/records.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::fences {

// A new fence, and whether the desktop had no free spot left for it.
struct AddedFence {
  config::Fence fence;
  bool desktop_full = false;
};

// Appends a new, uncategorised fence, the program's, laid out with its title bar nearest to the origin (or the
// work area's middle) on the first monitor holding the origin, else the primary one, else the first; shows the
// fences and returns the new fence. None for no monitors.
std::optional<AddedFence> add_user_fence(config::Config& config, const std::vector<scanner::MonitorInfo>& monitors,
                                         std::optional<commands::Point> origin);

// Replaces the fence with the same id and lays the fences out again; an unknown id adds nothing. An id repeated in
// the fence's items is kept once. A fence the page sends moved, resized or rolled up or open becomes the
// person's; otherwise it stays whoever's it was. A rolled-up fence the person opens opens inside the work area above
// the dock's band: moved up, or cut to the room there (at least its first whole row).
void replace_fence(config::Config& config, config::Fence fence, const std::vector<scanner::MonitorInfo>& monitors);

// Removes the fence; its items go to the first fence of category "other" (ids that fence holds already
// are not repeated there), or the fence comes back as that "other" fence with a new id. The fences are laid out
// again, since room came back. Returns the
// removed fence's image path; none when no fence had the id or it showed no image.
struct RemovedFence {
  std::optional<std::string> image;
};
std::optional<RemovedFence> remove_fence(config::Config& config, std::string_view id,
                                         const std::vector<scanner::MonitorInfo>& monitors);

}  // namespace orivane::fences
