/*
 * Maps an injected failure to and from JSON. No key is marked required, so an empty object still
 * describes a failure: access denied, with no message, after 0 items and without hanging.
 */
#include "platform/sim/entries/failure_entry.hpp"

namespace orivane::platform::sim {

const core::json::Record<FailureEntry>& json_record(std::type_identity<FailureEntry>) {
  static const core::json::Record<FailureEntry> record{"FailureEntry",
                                                       {{"code", &FailureEntry::code},
                                                        {"message", &FailureEntry::message},
                                                        {"after", &FailureEntry::after},
                                                        {"hang", &FailureEntry::hang}}};
  return record;
}

}  // namespace orivane::platform::sim
