#pragma once
// The guard's input: one command per line from the main process. Anything unexpected ends the guard, which
// always means a full restore, so a confused or dead parent can only ever give the taskbars back.

#include <optional>
#include <string_view>

namespace orivane::taskbar {

struct GuardCommand {
  enum class Kind { dock, reveal, stop };
  Kind kind = Kind::stop;
  bool on = false;  // for dock
  bool operator==(const GuardCommand&) const = default;
};

// A line without its ending, or none at the end of input or after a read error (invalid UTF-8 included).
// "REVEAL" reveals, "DOCK 1" docks, any other "DOCK …" undocks (blanks around the line ignored); anything
// else stops.
GuardCommand parse_guard_line(std::optional<std::string_view> line);

}  // namespace orivane::taskbar
