#pragma once
// Asking the icon thread for pins' icons: one request per pin whose stored icon file is gone, keyed by the
// pin id and its lower-cased target so that a result for a changed target is dropped.

#include <vector>

#include "config/records.hpp"
#include "platform/files.hpp"
#include "scanner/icon_request.hpp"
#include "state/app_state.hpp"

namespace orivane::pins {

scanner::IconRequest pin_icon_request(platform::Files& files, const config::Pin& pin);

// Sends the requests as one batch; without an icon thread, or when it is gone, they are dropped. Call with
// no lock of `state` held.
void queue_pin_icons(state::AppState& state, platform::Files& files, const std::vector<config::Pin>& pins);

}  // namespace orivane::pins
