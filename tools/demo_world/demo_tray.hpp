#pragma once
// The demo machine's notification area, as Windows 10 has it: Explorer's notification toolbar with a few
// programs' icons (one of them Explorer's own), two more in the overflow area, and the system buttons beside
// them (keyboard, input method mode, input method, clock, notification centre) with their pictures.

#include "platform/sim/world.hpp"

namespace orivane::demo {

orivane::core::Result<void> add_demo_tray(orivane::platform::sim::World& world);

}  // namespace orivane::demo
