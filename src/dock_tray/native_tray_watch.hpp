#pragma once
// Tells the overlays "native-tray-state" (the reply of get_native_tray_state) whenever the real notification
// area changes, so that their system entry follows it without asking.

#include "state/desktop.hpp"
#include "state/window_watch.hpp"

namespace orivane::dock_tray {

state::WindowFollow native_tray_follow(const state::Desktop& desktop);

}  // namespace orivane::dock_tray
