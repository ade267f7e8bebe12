#pragma once
// Builds the platform of the simulated world.

#include <memory>

#include "core/result.hpp"
#include "platform/platform.hpp"
#include "platform/sim/world.hpp"

namespace orivane::platform::sim {

core::Result<std::unique_ptr<Platform>> make_sim_platform(const PlatformOptions& options);
// The world behind a platform built by make_sim_platform (none for another platform).
std::shared_ptr<World> world_of(Platform& platform);

}  // namespace orivane::platform::sim
