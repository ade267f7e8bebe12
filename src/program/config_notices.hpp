#pragma once
// What the person is told about the configuration file: a save that fails (once per streak, and again when
// saving works), and a config.json that did not read at start, kept under another name: the settings it held are
// lost from view, so that notice stays until the person closes it. Paths are named as the person knows them.

#include <functional>
#include <string>

#include "config/autosave.hpp"
#include "config/load.hpp"
#include "state/desktop.hpp"

namespace orivane::program {

// config.json's path in the data folder, as the person knows it.
std::string config_display_path(const state::Desktop& desktop);

// The autosave's report of a failure streak's start and end, as notices.
config::SaveStreakReport save_streak_notices(const state::Desktop& desktop);

// The autosave's report that the saves go to config.kept.json from now on, config.json's link leading into a folder
// that has gone: where they go, and that they go through the link again once the folder is back.
std::function<void()> kept_copy_notice(const state::Desktop& desktop);

// A config.json that did not read, told a paragraph a line: why, that the fences, the dock's pins, the spaces and the
// settings went back to the defaults, where it was kept (or why it could not be) and how it takes config.json's place
// again, and where the fences, off in the defaults, are turned on again.
void tell_unreadable_config(const state::Desktop& desktop, const config::UnreadableConfig& unreadable);

// A config.kept.json that did not read, told as a damaged config.json is; the settings came from config.json when
// `from_config_file`, else they went back to the defaults.
void tell_damaged_kept_copy(const state::Desktop& desktop, const config::UnreadableConfig& damaged,
                            bool from_config_file);

}  // namespace orivane::program
