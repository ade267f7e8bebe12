#pragma once
// The system monitor's figures on Linux: the real machine's from /proc and /sys (roots given, so tests read a
// small fixture tree), and the graphics device and 3D engines from the simulated world.

#include <memory>
#include <string>

#include "platform/sim/world.hpp"
#include "platform/system_load.hpp"

namespace orivane::platform::sim {

struct LoadRoots {
  std::string proc = "/proc";
  std::string sys = "/sys";
};

// `world` may be null: then there is no graphics device and no 3D engine counter.
std::unique_ptr<SystemLoad> make_sim_system_load(std::shared_ptr<World> world, LoadRoots roots);

}  // namespace orivane::platform::sim
