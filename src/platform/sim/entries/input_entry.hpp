#pragma once
// The keyboard and mouse: "input": {"held": [vk], "hooks": [{"pid", "kind": "keyboard" | "mouse"}], "sent":
// [{"pid", "extra", "steps": [{"key", "up"}]}]}. The queued and delivered events beside them ("queue",
// "delivered") stay JSON: each queued event is checked as it is delivered, and a bad one is dropped with its reason.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct InputHookEntry {
  std::int64_t pid = 0;
  std::string kind;
  std::string thread;  // the name of the thread that holds the hook, empty when it has none
};

struct SentStepEntry {
  std::uint32_t key = 0;
  bool up = false;
};

struct SentEntry {
  std::int64_t pid = 0;
  std::uint64_t extra = 0;
  std::vector<SentStepEntry> steps;
};

struct InputEntry {
  std::vector<std::uint32_t> held;
  std::vector<InputHookEntry> hooks;
  std::vector<SentEntry> sent;
};

const core::json::Record<InputHookEntry>& json_record(std::type_identity<InputHookEntry>);
const core::json::Record<SentStepEntry>& json_record(std::type_identity<SentStepEntry>);
const core::json::Record<SentEntry>& json_record(std::type_identity<SentEntry>);
const core::json::Record<InputEntry>& json_record(std::type_identity<InputEntry>);

}  // namespace orivane::platform::sim
