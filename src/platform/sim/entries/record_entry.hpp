#pragma once
// What the simulated shell and files record for tests to read, appended one entry per call: "recycle_bin":
// [{"original", "stored"}], "launches": [{"file", "parameters", "folder", "started", "elevated"}] ("elevated" only
// for a start that asked about it), "menu_invocations": [{"path", "verb", "point", "shift"}], "reveals" and
// "properties_shown": [{"path"}], "message_boxes": [{"title", "text", "kind": "error"|"information"}].

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct RecycledEntry {
  std::string original;  // the Windows path it was recycled from
  std::string stored;    // where it lies now, relative to the world's folder
};

struct LaunchEntry {
  std::string file;
  std::string parameters;
  std::string folder;
  bool started = false;  // whether a host program really started
  std::optional<bool> elevated;
};

struct MenuInvocationEntry {
  std::string path;
  std::string verb;
  std::array<std::int32_t, 2> point{};
  bool shift = false;
};

struct PathRecordEntry {
  std::string path;
};

struct MessageBoxEntry {
  std::string title;
  std::string text;
  std::string kind;
};

const core::json::Record<RecycledEntry>& json_record(std::type_identity<RecycledEntry>);
const core::json::Record<LaunchEntry>& json_record(std::type_identity<LaunchEntry>);
const core::json::Record<MenuInvocationEntry>& json_record(std::type_identity<MenuInvocationEntry>);
const core::json::Record<PathRecordEntry>& json_record(std::type_identity<PathRecordEntry>);
const core::json::Record<MessageBoxEntry>& json_record(std::type_identity<MessageBoxEntry>);

}  // namespace orivane::platform::sim
