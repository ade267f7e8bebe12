#pragma once
// Sending the state to the pages: every change of shown state ends in broadcast_state, which builds the whole
// snapshot and emits it as "state" to every window. Broadcasts run one at a time, so a later state never
// reaches a page before an earlier one. The state is written once, into a buffer kept from the last broadcast,
// and goes into the event message as that text: no parse back, no copy of the items.

#include "lib/desktop.hpp"

namespace orivane::lib {

// Call with no lock of AppState held; any thread.
void broadcast_state(const Desktop& desktop);

}  // namespace orivane::lib
