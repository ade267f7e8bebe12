#pragma once
// The window operations a page asks about its own window that need the physical geometry: its outer
// rectangle, the monitor under its centre, and a drag that moves it with the pointer while the left button
// is held, telling the page "moved" after each step.

#include <cstdint>
#include <type_traits>

#include "core/json/record.hpp"
#include "state/desktop.hpp"

namespace orivane::overlay {

// The "moved" payload: where the dragged window's top-left corner now is, in physical pixels.
struct WindowMoved {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

const core::json::Record<WindowMoved>& json_record(std::type_identity<WindowMoved>);

// Answers "window:outer-rect", "window:current-monitor" and "window:start-drag" for the calling window.
void install_page_window_operations(const state::Desktop& desktop);

}  // namespace orivane::overlay
