#include "input/own_window_keys.hpp"

namespace orivane::input {

std::optional<std::string> own_page_label(state::AppState& state, platform::WindowHandle window) {
  return state.native_windows.with([&](const auto& windows) -> std::optional<std::string> {
    for (const auto& [label, handle] : windows) {
      if (handle == window) return label;
    }
    return std::nullopt;
  });
}

void hand_key_to_own_window(const state::Desktop& desktop, const platform::KeyEvent& key) {
  const auto front = desktop.platform.windows.foreground();
  if (!front) return;
  if (const auto label = own_page_label(desktop.state, *front)) {
    desktop.app.emit_to(*label, "system-key", boost::json::object{{"vk", key.vk}, {"up", key.up}});
  }
}

}  // namespace orivane::input
