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

// Appends a new, uncategorised fence placed near the origin (or the work area's middle) on the first monitor
// holding the origin, else the primary one, else the first, clear of the running-apps strip; shows the fences
// and returns the new fence. None for no monitors.
std::optional<config::Fence> add_user_fence(config::Config& config, const std::vector<scanner::MonitorInfo>& monitors,
                                            std::optional<commands::Point> origin);

// Replaces the fence with the same id; an unknown id adds nothing. An id repeated in the fence's items is
// kept once. A fence the program sized that now draws its items at another size is re-fitted to it.
void replace_fence(config::Config& config, config::Fence fence, const std::vector<scanner::MonitorInfo>& monitors);

// Removes the fence; its items go to the first fence of category "other" (ids that fence holds already
// are not repeated there), or the fence comes back as that "other" fence with a new id. Returns the
// removed fence's image path; none when no fence had the id or it showed no image.
struct RemovedFence {
  std::optional<std::string> image;
};
std::optional<RemovedFence> remove_fence(config::Config& config, std::string_view id);

}  // namespace orivane::fences
