#pragma once
// update_settings and update_widget: the pages' two direct changes of the configuration. The settings are
// stored normalised and within their store-time limits, and the native side follows them (start at logon,
// the desktop icons); both end with dirty set and the state broadcast.

#include "commands/table.hpp"

namespace orivane::lib {

commands::CommandOutcome update_settings(commands::CommandCall& call);
commands::CommandOutcome update_widget(commands::CommandCall& call);

}  // namespace orivane::lib
