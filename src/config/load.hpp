#pragma once
// Loading the configuration at start-up (and in the panic hook). Never fails: a missing or
// unreadable config.json gives the defaults. Older files are migrated on the way (retired widgets
// folded into the status card, the version brought to the current one, the theme and the spaces
// repaired) and written back, after one-time copies of the old bytes, when that changed anything.

#include <string_view>

#include "config/records.hpp"
#include "core/clock.hpp"
#include "platform/files.hpp"

namespace orivane::config {

// The result is complete and normalised; its settings are normalised in memory only (they reach the
// file at the next save). `clock` makes the id of a status card created from retired widgets.
Config load_config(platform::Files& files, std::string_view data_dir, const core::Clock& clock = core::system_clock());

}  // namespace orivane::config
