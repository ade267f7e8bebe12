#include "core/json/value_path.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace orivane::core::json {
namespace {

struct Level {
  bool array = false;
  std::size_t position = 0;  // arrays: the element being read
  std::string_view key;      // objects: the member being read; empty before the first
};

// A name that reads as one in code: letters, digits and "_", not starting with a digit.
bool plain_name(std::string_view key) {
  return !key.empty() && !(key.front() >= '0' && key.front() <= '9') && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string bracketed_key(std::string_view key) {
  std::string out = "[\"";
  for (const char c : key) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"]";
}

}  // namespace

std::string event_path(const EventList& list, std::size_t event) {
  std::vector<Level> levels;
  const auto value_done = [&levels] {
    if (!levels.empty() && levels.back().array) ++levels.back().position;
  };
  for (std::size_t index = 0; index < event && index < list.events.size(); ++index) {
    const Event& current = list.events[index];
    switch (current.kind) {
      case EventKind::object_begin:
      case EventKind::array_begin:
        levels.push_back({.array = current.kind == EventKind::array_begin});
        break;
      case EventKind::object_end:
      case EventKind::array_end:
        levels.pop_back();
        value_done();
        break;
      case EventKind::key:
        levels.back().key = list.text(current);
        break;
      default:
        value_done();
        break;
    }
  }
  // A failure at a key or at a container's end (a missing field, a short tuple) is about the container itself, not
  // its last member.
  const EventKind kind = event < list.events.size() ? list.events[event].kind : EventKind::end;
  if ((kind == EventKind::key || kind == EventKind::object_end) && !levels.empty() && !levels.back().array) {
    levels.back().key = {};
  }
  if (kind == EventKind::array_end && !levels.empty() && levels.back().array) levels.pop_back();
  std::string path;
  for (const Level& level : levels) {
    if (level.array) {
      path += "[" + std::to_string(level.position) + "]";
    } else if (!level.key.empty()) {
      path += plain_name(level.key) ? "." + std::string(level.key) : bracketed_key(level.key);
    }
  }
  return path;
}

}  // namespace orivane::core::json
