/*
 * Pairs a reader, which writes the current tray state as JSON, with a sender that emits a given
 * state only to labels starting with "overlay-". Both lambdas keep their own copy of desktop,
 * since they outlive the call.
 */
#include "dock_tray/native_tray_watch.hpp"

#include "core/json/json.hpp"
#include "dock_tray/native_tray_state.hpp"

namespace orivane::dock_tray {

state::WindowFollow native_tray_follow(const state::Desktop& desktop) {
  return {[desktop] { return core::json::write_value(native_tray_state(desktop.platform.windows)); },
          [desktop](const boost::json::value& state) {
            desktop.app.emit_filter([](std::string_view label) { return label.starts_with("overlay-"); },
                                    "native-tray-state", state);
          }};
}

}  // namespace orivane::dock_tray
