#include "app/broadcast.hpp"

#include <boost/json/parse.hpp>

#include "app/snapshot/state_snapshot.hpp"

namespace orivane::app {

void broadcast_state(webshell::Application& app, AppState& state, platform::Platform& platform) {
  std::lock_guard order(state.broadcast_order);
  const std::string text = write_state(build_state_snapshot(state, platform));
  boost::system::error_code error;
  auto payload = boost::json::parse(text, error);
  if (error) return;  // the next broadcast sends the whole state again
  app.emit_all("state", std::move(payload));
}

}  // namespace orivane::app
