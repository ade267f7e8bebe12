#pragma once
// The lifetime every pop-up window shares (the collection; the pie, run bar and switcher call the same
// operations): each show wakes the window's web view and bumps the label's generation; 0.4 s after a hide the
// web view is parked (invisible, low memory target, suspended) unless the window was shown again meanwhile;
// a collection or run bar still hidden 300 s after its hide, and not shown in between, is destroyed and
// built afresh by its next show. The delays run on AppState's timer service.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "state/desktop.hpp"

namespace orivane::overlay {

inline constexpr std::chrono::milliseconds park_delay{400};
inline constexpr std::chrono::seconds idle_release_delay{300};

// 0 before the label's first wake.
std::uint64_t window_generation(state::AppState& state, std::string_view label);

// A show: the generation goes up by one and the web view is made active.
void wake_popup_window(const state::Desktop& desktop, std::string_view label);

// On the main loop, after the window operations asked for before it; a visible window is never parked.
void set_webview_active(const state::Desktop& desktop, std::string_view label, bool active);

// Parks the web view after the delay, unless the window was woken since this call.
void park_webview_later(const state::Desktop& desktop, std::string_view label);

// After a hide: the park, and the idle release measured from this hide. A label has at most one release
// waiting: a later hide replaces it and a show withdraws it.
void schedule_popup_release(const state::Desktop& desktop, std::string_view label);

// The idle release's own check: destroys the window (logging it) only when it was not woken since
// `generation`, is hidden, and, for the collection, holds no open payload.
void release_idle_window(const state::Desktop& desktop, std::string_view label, std::uint64_t generation);

}  // namespace orivane::overlay
