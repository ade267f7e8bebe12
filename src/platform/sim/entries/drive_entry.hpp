#pragma once
// A drive of the world file: "drives": [{"letter", "folder", "kind", "label", "medium", "total", "free",
// "recycle_bin"}]. The last four are written only when set: a drive with a medium, the host's own figures and a
// recycle bin is the usual case.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct DriveEntry {
  std::string letter;
  std::string folder;  // relative to the world's folder, or absolute
  std::string kind;    // "fixed", "removable", "optical", "network"; anything else is "other"
  std::string label;
  bool medium = true;
  std::optional<std::uint64_t> total, free;
  bool recycle_bin = true;  // false: nothing on the drive can be recycled (a mapped network drive)
};

const core::json::Record<DriveEntry>& json_record(std::type_identity<DriveEntry>);

}  // namespace orivane::platform::sim
