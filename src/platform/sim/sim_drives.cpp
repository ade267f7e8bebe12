/*
 * Tells which drives the simulated world has and how much space each offers, building the drive
 * table from the world's current entries at every call.
 */
#include "platform/sim/sim_drives.hpp"

#include <sys/statvfs.h>

#include "core/winpath.hpp"
#include "platform/sim/drive_table.hpp"
#include "platform/sim/host_error.hpp"
#include "platform/types.hpp"

namespace orivane::platform::sim {

std::vector<DriveInfo> SimDrives::list() {
  std::vector<DriveInfo> out;
  const DriveTable table(m_world->entries()->drives, m_world->root());
  for (const auto& drive : table.drives()) {
    out.push_back({std::string{drive.letter, ':', '\\'}, drive.kind, drive.label});
  }
  return out;
}

core::Result<DriveSpace> SimDrives::space(std::string_view root) {
  const auto letter = core::winpath::drive_letter(root);
  const DriveTable table(m_world->entries()->drives, m_world->root());
  const Drive* drive = letter ? table.find(*letter) : nullptr;
  if (drive == nullptr) return make_error(error_code::path_not_found, "no such drive: " + std::string(root));
  if (!drive->medium) return make_error(error_code::not_ready, "The device is not ready.");
  // The world's figures are used only when both are given; with one alone, both come from the
  // host.
  if (drive->total && drive->free) return DriveSpace{*drive->total, *drive->free};
  struct statvfs info {};
  if (::statvfs(drive->folder.c_str(), &info) != 0) return last_host_error();
  // Blocks are counted in units of f_frsize, and widened before multiplying. f_bavail leaves out
  // the blocks reserved for privileged users.
  return DriveSpace{static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize,
                    static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize};
}

}  // namespace orivane::platform::sim
