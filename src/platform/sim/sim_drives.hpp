#pragma once
// The drives of the simulated world: its drive table, with the space of each drive's host file system.

#include <memory>

#include "platform/drives.hpp"
#include "platform/sim/world.hpp"

namespace orivane::platform::sim {

class SimDrives final : public Drives {
 public:
  explicit SimDrives(std::shared_ptr<World> world) : m_world(std::move(world)) {}
  std::vector<DriveInfo> list() override;
  core::Result<DriveSpace> space(std::string_view root) override;

 private:
  std::shared_ptr<World> m_world;
};

}  // namespace orivane::platform::sim
