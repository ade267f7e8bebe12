#pragma once
// One overlay window per monitor: a transparent, borderless page window labelled like its monitor's record
// ("overlay-N"), covering the monitor in the desktop's window layer, where the fences, the dock and the
// desktop widgets are drawn. Each overlay is a page window of the shell and a native window of the platform;
// the native one carries the click-through region, the owner and the z-order.

#include <optional>
#include <string_view>

#include "state/desktop.hpp"

namespace orivane::overlay {

// Enumerates the monitors, stores the list in AppState, closes the overlays of monitors that are gone, and
// creates, places and shows one per monitor. Its region is reset to empty (every click passes through) until
// its page sends its shapes. An overlay that cannot be made is reported on standard error and retried at the
// next call. Takes no lock of AppState across window work.
void apply_overlay_windows(const state::Desktop& desktop);

// The native window of a page's label; none when the label has none.
std::optional<platform::WindowHandle> native_window(state::AppState& state, std::string_view label);

}  // namespace orivane::overlay
