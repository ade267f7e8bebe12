#include "lib/desktop.hpp"

#include "core/fatal.hpp"

namespace orivane::lib {

Desktop desktop_of(webshell::Application& app) {
  const auto state = app.state<AppState>();
  const auto platform = app.state<platform::Platform>();
  if (!state || !platform) core::fatal("application state looked up before start-up made it");
  // Both live until the process ends: the shell keeps its managed state to the end.
  return Desktop{app, *state, *platform};
}

}  // namespace orivane::lib
