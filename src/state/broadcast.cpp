/*
 * Writes the snapshot and emits it within one hold of the broadcast lock, so concurrent callers
 * wait their turn here.
 */
#include "state/broadcast.hpp"

#include "state/snapshot/state_snapshot.hpp"

namespace orivane::state {

void broadcast_state(webshell::Application& app, AppState& state, platform::Platform& platform) {
  state.broadcast.with([&](core::json::Writer& out) {
    write_state(out, state, platform);
    app.emit_all_json("state", out.text());
  });
}

}  // namespace orivane::state
