/*
 * Maps two kinds of recorded message to and from JSON, posted messages and copied data, each
 * carrying the handle it belongs to.
 */
#include "platform/sim/entries/notify_record_entry.hpp"

namespace orivane::platform::sim {

// handle and message must be given, while wparam and lparam are not marked required.
const core::json::Record<PostedMessageEntry>& json_record(std::type_identity<PostedMessageEntry>) {
  static const core::json::Record<PostedMessageEntry> record{
      "PostedMessageEntry",
      {{"handle", &PostedMessageEntry::handle, core::json::required},
       {"message", &PostedMessageEntry::message, core::json::required},
       {"wparam", &PostedMessageEntry::wparam},
       {"lparam", &PostedMessageEntry::lparam}}};
  return record;
}

// Only the size of the data has a key, so its content cannot be recovered from the record.
const core::json::Record<CopyDataEntry>& json_record(std::type_identity<CopyDataEntry>) {
  static const core::json::Record<CopyDataEntry> record{"CopyDataEntry",
                                                        {{"handle", &CopyDataEntry::handle, core::json::required},
                                                         {"kind", &CopyDataEntry::kind, core::json::required},
                                                         {"size", &CopyDataEntry::size}}};
  return record;
}

}  // namespace orivane::platform::sim
