#pragma once
// Sending the state to the pages: every change of shown state ends in broadcast_state, which builds the whole
// snapshot and emits it as "state" to every window. Broadcasts run one at a time, so a later state never
// reaches a page before an earlier one. The state is written once, into a buffer kept from the last broadcast,
// and goes into the event message as that text: no parse back, no copy of the items.

#include "platform/platform.hpp"
#include "state/app_state.hpp"
#include "webshell/app.hpp"

namespace orivane::state {

// Call with no lock of AppState held; any thread. Features call it through `Desktop::broadcast_state`.
void broadcast_state(webshell::Application& app, AppState& state, platform::Platform& platform);

}  // namespace orivane::state
