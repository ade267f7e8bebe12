#pragma once
// The drives a space can live on: the fixed and removable drives with a medium, their sizes and labels, the
// space already on each and a suggested folder for a new one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/records.hpp"
#include "core/json/json.hpp"
#include "platform/drives.hpp"

namespace orivane::spaces {

struct DriveEntry {
  std::string root;  // "D:\"
  std::string label;
  std::uint64_t total = 0;
  std::uint64_t free = 0;
  bool removable = false;
  std::optional<std::string> space;  // the first space (not the system space) on the drive
  std::string suggest;               // root + "Desktop"
  bool operator==(const DriveEntry&) const = default;
};

const core::json::Record<DriveEntry>& json_record(std::type_identity<DriveEntry>);

// The drive itself, without `space` and `suggest`; none for another kind of drive or one without a medium.
std::optional<DriveEntry> read_drive_info(platform::Drives& drives, const platform::DriveInfo& drive);

// Every qualifying drive in letter order, each with the first space whose folder lies on it.
std::vector<DriveEntry> list_drives(platform::Drives& drives, const std::vector<config::Space>& spaces);

}  // namespace orivane::spaces
