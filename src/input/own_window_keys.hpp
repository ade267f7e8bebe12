#pragma once
// The program's own windows as the receivers of keys: which page a native window shows, and the hand-off of a key
// the hooks let pass to the page of the window in front, as the system hands a key to the focused window.

#include <optional>
#include <string>

#include "platform/input.hpp"
#include "platform/types.hpp"
#include "state/app_state.hpp"
#include "state/desktop.hpp"

namespace orivane::input {

// The label of the page the program's native window shows; none for any other window.
std::optional<std::string> own_page_label(state::AppState& state, platform::WindowHandle window);

// Sends the key as the event "system-key" {vk, up} to the page of the program's own window in front; nothing when
// another program's window is in front. Where pages are shown in a browser, a key typed into the world reaches
// them only so. Any thread.
void hand_key_to_own_window(const state::Desktop& desktop, const platform::KeyEvent& key);

}  // namespace orivane::input
