/*
 * Maps the keyboard and mouse state to and from JSON: the held keys, the hooks and the input that
 * processes sent. A SentEntry belongs to one pid and keeps its steps in order, as SentStepEntry
 * values.
 */
#include "platform/sim/entries/input_entry.hpp"

namespace orivane::platform::sim {

// thread may be left out, and is then empty as for a hook that has no thread name.
const core::json::Record<InputHookEntry>& json_record(std::type_identity<InputHookEntry>) {
  static const core::json::Record<InputHookEntry> record{"InputHookEntry",
                                                         {{"pid", &InputHookEntry::pid, core::json::required},
                                                          {"kind", &InputHookEntry::kind, core::json::required},
                                                          {"thread", &InputHookEntry::thread}}};
  return record;
}

// up stays false when left out, so {"key": 65} alone is a key going down.
const core::json::Record<SentStepEntry>& json_record(std::type_identity<SentStepEntry>) {
  static const core::json::Record<SentStepEntry> record{
      "SentStepEntry", {{"key", &SentStepEntry::key, core::json::required}, {"up", &SentStepEntry::up}}};
  return record;
}

const core::json::Record<SentEntry>& json_record(std::type_identity<SentEntry>) {
  static const core::json::Record<SentEntry> record{
      "SentEntry",
      {{"pid", &SentEntry::pid, core::json::required}, {"extra", &SentEntry::extra}, {"steps", &SentEntry::steps}}};
  return record;
}

// None of the lists is marked required; one that is left out stays empty.
const core::json::Record<InputEntry>& json_record(std::type_identity<InputEntry>) {
  static const core::json::Record<InputEntry> record{
      "InputEntry", {{"held", &InputEntry::held}, {"hooks", &InputEntry::hooks}, {"sent", &InputEntry::sent}}};
  return record;
}

}  // namespace orivane::platform::sim
