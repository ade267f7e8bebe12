#include "lib/broadcast.hpp"

#include <boost/json/parse.hpp>

#include "lib/snapshot/state_snapshot.hpp"

namespace orivane::lib {

void broadcast_state(const Desktop& desktop) {
  std::lock_guard order(desktop.state.broadcast_order);
  const std::string text = write_state(build_state_snapshot(desktop.state, desktop.platform));
  boost::system::error_code error;
  auto payload = boost::json::parse(text, error);
  if (error) return;  // the next broadcast sends the whole state again
  desktop.app.emit_all("state", std::move(payload));
}

}  // namespace orivane::lib
