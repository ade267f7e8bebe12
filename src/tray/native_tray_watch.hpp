#pragma once
// Tells the overlays "native-tray-state" (the reply of get_native_tray_state) whenever the real notification
// area changes, so that their system entry follows it without asking.

#include "app/desktop.hpp"
#include "app/window_watch.hpp"

namespace orivane::tray {

app::WindowFollow native_tray_follow(const app::Desktop& desktop);

}  // namespace orivane::tray
