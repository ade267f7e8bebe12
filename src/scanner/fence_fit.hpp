#pragma once
// Fences the program sized follow the icon size: when it changes, such a fence takes the height that shows its
// items at the new size, where it stands, but grows no further than the next fence below it or its monitor's
// floor (the dock's band, else the work area's bottom), and scrolls instead. A fence the person resized keeps
// the height they gave it.

#include <cstdint>
#include <vector>

#include "config/records.hpp"
#include "scanner/monitor_info.hpp"

namespace orivane::scanner {

// Where the fences stand: the list a fence is one of, the monitors and the settings that place the dock.
struct FenceSurroundings {
  const std::vector<config::Fence>& fences;
  const std::vector<MonitorInfo>& monitors;
  const config::Settings& settings;
};

// `changed` is the fence as a page sent it over `stored`, one of `around.fences`. When it draws its items at
// another size and kept the stored height of a fence the program sized, it takes the height for the new size.
void refit_changed_fence(const config::Fence& stored, config::Fence& changed, const FenceSurroundings& around);

// The settings' icon size was `before` and is now the one in `config`: every fence without a size of its own,
// on the shown desktop and kept by the other spaces, that the program sized takes the height for the new size.
void refit_to_settings_icon_size(config::Config& config, const std::vector<MonitorInfo>& monitors,
                                 std::uint32_t before);

}  // namespace orivane::scanner
