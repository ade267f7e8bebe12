/*
 * Gives the foreground policy its names and the joined thread pairs their JSON keys.
 */
#include "platform/sim/entries/foreground_entry.hpp"

namespace orivane::platform::sim {

const std::vector<std::string_view>& value_names(std::type_identity<ForegroundPolicy>) {
  // The order must be the enumerators' own: the rule casts a name's position to the policy, so
  // "refuse" at 1 reads as ForegroundPolicy::refuse, and writing indexes this list by the value.
  static const std::vector<std::string_view> names{"allow", "refuse", "attached"};
  return names;
}

const core::json::Record<InputAttachmentEntry>& json_record(std::type_identity<InputAttachmentEntry>) {
  static const core::json::Record<InputAttachmentEntry> record{
      "InputAttachmentEntry",
      {{"from", &InputAttachmentEntry::from, core::json::required},
       {"to", &InputAttachmentEntry::to, core::json::required}}};
  return record;
}

}  // namespace orivane::platform::sim
