#pragma once
// Explorer's context menus for the demo desktop: one menu per kind of item, with pictures, a lazily filled
// submenu and an extended verb, so that a right click on any demo item lists something to run.

#include "platform/sim/world.hpp"

namespace orivane::demo {

orivane::core::Result<void> add_demo_menus(orivane::platform::sim::World& world);

}  // namespace orivane::demo
