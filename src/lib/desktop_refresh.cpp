#include "lib/desktop_refresh.hpp"

#include "lib/broadcast.hpp"

namespace orivane::lib {

scanner::DesktopContext desktop_context(const Desktop& desktop) {
  return scanner::DesktopContext{desktop.state, desktop.platform, [desktop] { broadcast_state(desktop); }};
}

void refresh_desktop_now(const Desktop& desktop) {
  desktop.platform.com.init_single_threaded();
  scanner::refresh_desktop(desktop_context(desktop));
}

}  // namespace orivane::lib
