#pragma once
// What the person is told about the configuration file: a save that fails (once per streak, and again when
// saving works), and a config.json that did not read at start, whose bytes were kept under another name.

#include "app/desktop.hpp"
#include "config/autosave.hpp"
#include "config/load.hpp"

namespace orivane::lib {

// The autosave's report of a failure streak's start and end, as notices.
config::SaveStreakReport save_streak_notices(const app::Desktop& desktop);

// A config.json that did not read: the defaults took its place, and its copy (or why there is none) is named.
void tell_unreadable_config(const app::Desktop& desktop, const config::UnreadableConfig& unreadable);

}  // namespace orivane::lib
