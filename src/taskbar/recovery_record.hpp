#pragma once
// The guard's memory of every taskbar window as it was before the guard touched it, plus the app-bar state,
// kept in one file ("taskbar-recovery.json" in the data folder) from the guard's first save until it has put
// everything back. A file found at start means a guard died without restoring.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "platform/files.hpp"
#include "taskbar/taskbars.hpp"

namespace orivane::taskbar {

struct Recovery {
  std::vector<SavedWindow> windows;           // in the order they were first seen
  std::optional<std::uint32_t> appbar_state;  // as it was before the guard changed anything
};

// One line of compact JSON, every key always written, in a fixed order.
std::string recovery_text(const Recovery& recovery);

// Strict: every window key but "region" is required, no key twice, numbers in range; unknown keys are
// skipped. The error is the reader's text.
core::Result<Recovery> read_recovery(std::string_view bytes);

// Written through "<name>.tmp" beside the record, flushed, then renamed over it: the file always holds a
// whole record, the old or the new.
core::Result<void> write_taskbar_recovery(platform::Files& files, std::string_view path, const Recovery& recovery);

}  // namespace orivane::taskbar
