#include "platform/sim/entries/record_entry.hpp"

namespace orivane::platform::sim {

const core::json::Record<RecycledEntry>& json_record(std::type_identity<RecycledEntry>) {
  static const core::json::Record<RecycledEntry> record{"RecycledEntry",
                                                        {{"original", &RecycledEntry::original, core::json::required},
                                                         {"stored", &RecycledEntry::stored, core::json::required}}};
  return record;
}

const core::json::Record<LaunchEntry>& json_record(std::type_identity<LaunchEntry>) {
  static const core::json::Record<LaunchEntry> record{"LaunchEntry",
                                                      {{"file", &LaunchEntry::file, core::json::required},
                                                       {"parameters", &LaunchEntry::parameters},
                                                       {"folder", &LaunchEntry::folder},
                                                       {"started", &LaunchEntry::started},
                                                       {"elevated", &LaunchEntry::elevated, core::json::when_set}}};
  return record;
}

const core::json::Record<MenuInvocationEntry>& json_record(std::type_identity<MenuInvocationEntry>) {
  static const core::json::Record<MenuInvocationEntry> record{
      "MenuInvocationEntry",
      {{"path", &MenuInvocationEntry::path, core::json::required},
       {"verb", &MenuInvocationEntry::verb, core::json::required},
       {"point", &MenuInvocationEntry::point},
       {"shift", &MenuInvocationEntry::shift}}};
  return record;
}

const core::json::Record<PathRecordEntry>& json_record(std::type_identity<PathRecordEntry>) {
  static const core::json::Record<PathRecordEntry> record{"PathRecordEntry",
                                                          {{"path", &PathRecordEntry::path, core::json::required}}};
  return record;
}

const core::json::Record<MessageBoxEntry>& json_record(std::type_identity<MessageBoxEntry>) {
  static const core::json::Record<MessageBoxEntry> record{"MessageBoxEntry",
                                                          {{"title", &MessageBoxEntry::title},
                                                           {"text", &MessageBoxEntry::text, core::json::required},
                                                           {"kind", &MessageBoxEntry::kind}}};
  return record;
}

}  // namespace orivane::platform::sim
