#pragma once
// Other programs running on the demo machine: windows of several applications (one with two windows, one
// minimised, an elevated console, a store app in its frame) and some that no list shows (a tool palette, an
// owned dialog, a window on another virtual desktop), with their processes' paths and version names.

#include "platform/sim/world.hpp"

namespace orivane::demo {

orivane::core::Result<void> add_demo_windows(orivane::platform::sim::World& world);

}  // namespace orivane::demo
