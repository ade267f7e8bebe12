#include "lib/broadcast.hpp"

#include "lib/snapshot/state_snapshot.hpp"

namespace orivane::lib {

void broadcast_state(const Desktop& desktop) {
  std::lock_guard order(desktop.state.broadcast.mutex);
  core::json::Writer& out = desktop.state.broadcast.value;
  write_state(out, desktop.state, desktop.platform);
  desktop.app.emit_all_json("state", out.text());
}

}  // namespace orivane::lib
