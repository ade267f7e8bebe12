#include "app/broadcast.hpp"

#include "app/snapshot/state_snapshot.hpp"

namespace orivane::app {

void broadcast_state(webshell::Application& app, AppState& state, platform::Platform& platform) {
  state.broadcast.with([&](core::json::Writer& out) {
    write_state(out, state, platform);
    app.emit_all_json("state", out.text());
  });
}

}  // namespace orivane::app
