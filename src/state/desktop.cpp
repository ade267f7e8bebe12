/*
 * Ties the three long-lived references into one context, whose broadcast closure captures them by
 * reference.
 */
#include "state/desktop.hpp"

#include "state/broadcast.hpp"

namespace orivane::state {

Desktop make_desktop(webshell::Application& app, AppState& state, platform::Platform& platform) {
  return Desktop{app, state, platform, [&app, &state, &platform] { broadcast_state(app, state, platform); }};
}

}  // namespace orivane::state
