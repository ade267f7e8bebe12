/*
 * Maps the machine's hot keys to and from JSON, with HotkeysEntry gathering three lists. A taken
 * entry is a bare combination, a registered one adds its holder, and a press names just the
 * holder's pid, owner and id. A press can therefore be matched to its combination through the
 * registered entry with the same three values.
 */
#include "platform/sim/entries/hotkey_entry.hpp"

namespace orivane::platform::sim {

// Modifiers left out stay false, so an entry with only vk means the key with no modifier.
const core::json::Record<HotkeyTakenEntry>& json_record(std::type_identity<HotkeyTakenEntry>) {
  static const core::json::Record<HotkeyTakenEntry> record{"HotkeyTakenEntry",
                                                           {{"ctrl", &HotkeyTakenEntry::ctrl},
                                                            {"alt", &HotkeyTakenEntry::alt},
                                                            {"shift", &HotkeyTakenEntry::shift},
                                                            {"win", &HotkeyTakenEntry::win},
                                                            {"vk", &HotkeyTakenEntry::vk, core::json::required}}};
  return record;
}

// The modifiers and vk have the same member names as in HotkeyTakenEntry, which lets
// same_combination compare the two kinds.
const core::json::Record<HotkeyRegisteredEntry>& json_record(std::type_identity<HotkeyRegisteredEntry>) {
  static const core::json::Record<HotkeyRegisteredEntry> record{
      "HotkeyRegisteredEntry",
      {{"ctrl", &HotkeyRegisteredEntry::ctrl},
       {"alt", &HotkeyRegisteredEntry::alt},
       {"shift", &HotkeyRegisteredEntry::shift},
       {"win", &HotkeyRegisteredEntry::win},
       {"vk", &HotkeyRegisteredEntry::vk, core::json::required},
       {"pid", &HotkeyRegisteredEntry::pid, core::json::required},
       {"owner", &HotkeyRegisteredEntry::owner, core::json::required},
       {"id", &HotkeyRegisteredEntry::id, core::json::required}}};
  return record;
}

// All three numbers are demanded: a press lacking one could not be tied to its holder.
const core::json::Record<HotkeyPressEntry>& json_record(std::type_identity<HotkeyPressEntry>) {
  static const core::json::Record<HotkeyPressEntry> record{"HotkeyPressEntry",
                                                           {{"pid", &HotkeyPressEntry::pid, core::json::required},
                                                            {"owner", &HotkeyPressEntry::owner, core::json::required},
                                                            {"id", &HotkeyPressEntry::id, core::json::required}}};
  return record;
}

// Empty lists are left out on writing, so a machine with no hot keys has none of the three keys.
const core::json::Record<HotkeysEntry>& json_record(std::type_identity<HotkeysEntry>) {
  static const core::json::Record<HotkeysEntry> record{"HotkeysEntry",
                                                       {{"taken", &HotkeysEntry::taken, core::json::when_set},
                                                        {"registered", &HotkeysEntry::registered, core::json::when_set},
                                                        {"presses", &HotkeysEntry::presses, core::json::when_set}}};
  return record;
}

}  // namespace orivane::platform::sim
