#include "spaces/drive_list.hpp"

#include <algorithm>

#include "core/text.hpp"

namespace orivane::spaces {

const core::json::Record<DriveEntry>& json_record(std::type_identity<DriveEntry>) {
  static const core::json::Record<DriveEntry> record{"DriveInfo",
                                                     {{"root", &DriveEntry::root},
                                                      {"label", &DriveEntry::label},
                                                      {"total", &DriveEntry::total},
                                                      {"free", &DriveEntry::free},
                                                      {"removable", &DriveEntry::removable},
                                                      {"space", &DriveEntry::space},
                                                      {"suggest", &DriveEntry::suggest}}};
  return record;
}

std::optional<DriveEntry> read_drive_info(platform::Drives& drives, const platform::DriveInfo& drive) {
  if (drive.kind != platform::DriveKind::fixed && drive.kind != platform::DriveKind::removable) return std::nullopt;
  const auto space = drives.space(drive.root);
  if (!space) return std::nullopt;
  DriveEntry entry;
  entry.root = core::to_upper(drive.root);
  entry.label = core::sanitize_utf8(drive.label);
  entry.total = space->total;
  entry.free = space->free;
  entry.removable = drive.kind == platform::DriveKind::removable;
  return entry;
}

std::vector<DriveEntry> list_drives(platform::Drives& drives, const std::vector<config::Space>& spaces) {
  std::vector<DriveEntry> out;
  for (const auto& drive : drives.list()) {
    auto entry = read_drive_info(drives, drive);
    if (!entry) continue;
    const auto owner = std::find_if(spaces.begin(), spaces.end(), [&](const config::Space& space) {
      return space.id != config::system_space_id && core::to_upper(space.path).starts_with(entry->root);
    });
    if (owner != spaces.end()) entry->space = owner->id;
    entry->suggest = entry->root + "Desktop";
    out.push_back(std::move(*entry));
  }
  std::sort(out.begin(), out.end(), [](const DriveEntry& a, const DriveEntry& b) { return a.root < b.root; });
  return out;
}

}  // namespace orivane::spaces
