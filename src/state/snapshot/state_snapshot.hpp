#pragma once
// The state snapshot: everything a page shows, built whole from AppState on every change and sent as the
// event "state" (and as the answer of get_state), so pages never merge differences.

#include <string>

#include "core/json/writer.hpp"
#include "platform/platform.hpp"
#include "state/app_state.hpp"

namespace orivane::state {

// Writes the state, compact, into `out` (cleared first): config (spaces without their fences, top-level pins with
// `missing` recomputed), items sorted by name bytewise, monitors, categories (the category table as {id, name,
// order}), wallpaper, ready, canSyncDesktop. The configuration and the items are written straight from AppState
// under the main lock, never copied; what needs the file system or another lock (the pins' targets, the
// monitors, the wallpaper's blurred copy) is gathered before, with the main lock never held together with
// another. The caller holds no lock of `state`.
void write_state(core::json::Writer& out, AppState& state, platform::Platform& platform);

// The same as one text of its own, as a page receives it.
std::string state_text(AppState& state, platform::Platform& platform);

}  // namespace orivane::state
