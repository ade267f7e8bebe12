#pragma once
// A GUI thread: "threads": {"<thread id>": {"menu_mode", "focus"}}; a thread not listed is not a GUI thread.

#include <cstdint>
#include <type_traits>

#include "core/json/record.hpp"

namespace orivane::platform::sim {

struct ThreadEntry {
  bool menu_mode = false;
  std::uint64_t focus = 0;  // a window handle, 0 for none
};

const core::json::Record<ThreadEntry>& json_record(std::type_identity<ThreadEntry>);

}  // namespace orivane::platform::sim
