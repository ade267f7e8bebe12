#include "app/desktop.hpp"

#include "app/broadcast.hpp"

namespace orivane::app {

Desktop make_desktop(webshell::Application& app, AppState& state, platform::Platform& platform) {
  return Desktop{app, state, platform, [&app, &state, &platform] { broadcast_state(app, state, platform); }};
}

}  // namespace orivane::app
