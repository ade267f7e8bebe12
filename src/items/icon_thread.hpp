#pragma once
// The application side of the icon cache: starting the "icons" thread with its channel, and applying its
// results to the items and pins before the "icons" event goes out.

#include "core/thread.hpp"
#include "icons/icon_worker.hpp"
#include "state/desktop.hpp"
#include "webshell/app.hpp"

namespace orivane::items {

// Applies the results under the main lock, marks the configuration dirty when a pin changed, and emits
// "icons" to every window when any result was kept. No state broadcast.
void emit_icons(webshell::Application& app, state::AppState& state, const icons::IconResults& results);

// Creates the channel, stores its sender in `icon_jobs` and starts the "icons" thread. The thread ends when
// the returned handle is destroyed (or every sender is dropped); what `desktop` refers to must outlive it.
core::NamedThread start_icon_thread(const state::Desktop& desktop);

}  // namespace orivane::items
