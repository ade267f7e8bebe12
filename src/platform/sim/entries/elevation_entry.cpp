/*
 * Maps the elevation settings to and from JSON; "required" here is a key and a member, not the
 * json mark of that name.
 */
#include "platform/sim/entries/elevation_entry.hpp"

namespace orivane::platform::sim {

const core::json::Record<ElevationEntry>& json_record(std::type_identity<ElevationEntry>) {
  static const core::json::Record<ElevationEntry> record{
      "ElevationEntry", {{"required", &ElevationEntry::required}, {"declined", &ElevationEntry::declined}}};
  return record;
}

}  // namespace orivane::platform::sim
