#pragma once
// Loading the configuration at start-up (and in the panic hook). Never fails: a missing or
// unreadable config.json gives the defaults. Older files are migrated on the way (retired widgets
// folded into the status card, the version brought to the current one, the theme and the spaces
// repaired) and written back, after one-time copies of the old bytes, when that changed anything.

#include <optional>
#include <string>
#include <string_view>

#include "config/records.hpp"
#include "core/clock.hpp"
#include "core/result.hpp"
#include "platform/files.hpp"

namespace orivane::config {

// A config.json that did not read, which the person must be told of: the defaults took its place.
struct UnreadableConfig {
  std::string reason;                 // why it did not read
  core::Result<std::string> kept_as;  // the path of the copy of its bytes, or why none could be made
};

// The result is complete and normalised; its settings are normalised in memory only (they reach the
// file at the next save). `clock` makes the id of a status card created from retired widgets. A file that does
// not read is kept as config.json.bad-<Unix seconds> (see keep_unreadable_aside) and, when `unreadable` is
// given, described there.
Config load_config(platform::Files& files, std::string_view data_dir, const core::Clock& clock = core::system_clock(),
                   std::optional<UnreadableConfig>* unreadable = nullptr);

}  // namespace orivane::config
