#pragma once
// The pages' direct changes of the configuration: update_settings and update_widget (stored normalised and
// within their store-time limits, the native side following them on one worker: start at logon, the desktop
// icons, the ball), set_theme, reset_learned and set_desktop_status (the status card). Each ends with dirty
// set and the state broadcast.

#include "commands/table.hpp"
#include "settings/follow_up.hpp"
#include "state/desktop.hpp"

namespace orivane::settings {

// Also registers the readers of the "Settings" and "Widget" records.
core::Result<void> register_settings_commands(commands::CommandTable& table, const state::Desktop& desktop);
// With the follow-up worker given, so a caller can wait for it.
core::Result<void> register_settings_commands(commands::CommandTable& table, const state::Desktop& desktop,
                                              std::shared_ptr<SettingsFollowUp> follow_up);

}  // namespace orivane::settings
