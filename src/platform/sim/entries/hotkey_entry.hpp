#pragma once
// The hot keys of the machine: "hotkeys": {"taken": [{"ctrl", "alt", "shift", "win", "vk"}] held by other programs,
// "registered": [the same with the holder's "pid", "owner" (its run of hot keys) and "id"], "presses": [{"pid",
// "owner", "id"}] waiting for their holder}.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct HotkeyTakenEntry {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool win = false;
  std::uint32_t vk = 0;
};

struct HotkeyRegisteredEntry {
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool win = false;
  std::uint32_t vk = 0;
  std::int64_t pid = 0;
  std::int64_t owner = 0;
  std::int32_t id = 0;
};

struct HotkeyPressEntry {
  std::int64_t pid = 0;
  std::int64_t owner = 0;
  std::int32_t id = 0;
};

struct HotkeysEntry {
  std::vector<HotkeyTakenEntry> taken;
  std::vector<HotkeyRegisteredEntry> registered;
  std::vector<HotkeyPressEntry> presses;
};

// Whether two entries name the same key with the same modifiers.
template <typename A, typename B>
bool same_combination(const A& a, const B& b) {
  return a.vk == b.vk && a.ctrl == b.ctrl && a.alt == b.alt && a.shift == b.shift && a.win == b.win;
}

const core::json::Record<HotkeyTakenEntry>& json_record(std::type_identity<HotkeyTakenEntry>);
const core::json::Record<HotkeyRegisteredEntry>& json_record(std::type_identity<HotkeyRegisteredEntry>);
const core::json::Record<HotkeyPressEntry>& json_record(std::type_identity<HotkeyPressEntry>);
const core::json::Record<HotkeysEntry>& json_record(std::type_identity<HotkeysEntry>);

}  // namespace orivane::platform::sim
