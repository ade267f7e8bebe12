#pragma once
// The global switches of the desktop that several paths share: fences shown or hidden (the tray's toggle and
// the toggle_fences command) and whether the status card is present.

#include <array>
#include <optional>
#include <type_traits>

#include "core/json/record.hpp"
#include "platform/types.hpp"
#include "state/desktop.hpp"

namespace orivane::state {

// The screen point, in physical pixels, from which the pages animate the fences in or out.
struct FenceOrigin {
  double x = 0;
  double y = 0;
};

// The "fences-visible" payload: the new visibility and the point it was asked from, if any (a coordinate that is
// not a finite number goes out as null).
struct FencesVisible {
  bool visible = false;
  std::optional<std::array<double, 2>> origin;
};

const core::json::Record<FencesVisible>& json_record(std::type_identity<FencesVisible>);

// Inverts `fencesVisible`, sets dirty, refreshes the status-card flag and emits "fences-visible"
// {visible, origin} to every window. No state broadcast: the pages learn the value from the event.
void toggle_fences_visible(const Desktop& desktop, std::optional<FenceOrigin> origin);

// `status_card_present`: `showDesktopStatus` is on and a "desktop-status" widget exists.
void refresh_status_card_flag(AppState& state);

}  // namespace orivane::state
