#pragma once
// The thread "desktop-alt-hook": it owns the low-level keyboard and mouse hooks, runs the hook's decisions on the
// platform's key state and windows, and starts the hook relay once the keyboard hook is in place.

#include <functional>
#include <optional>

#include "core/channel.hpp"
#include "core/stop.hpp"
#include "input/input_flags.hpp"
#include "input/signals.hpp"
#include "input/synthetic.hpp"
#include "platform/platform.hpp"
#include "state/window_layer_state.hpp"

namespace orivane::input {

struct HookThreadContext {
  platform::Platform& platform;
  const state::WindowLayerState& window_layer;
  KeyInjector& injector;
  InputFlags& flags;
  // Hands a key the hooks let pass to the program's own window in front, where the world asks for it.
  std::function<void(const platform::KeyEvent&)> passed_key;
};

// Returns when stopped, or at once when the keyboard hook cannot be installed ("desktop Alt unavailable: …" in
// the log; no relay then). The AltEvent sender is dropped on return, which ends the dispatcher.
void input_hook_thread(const HookThreadContext& context, std::optional<core::Sender<AltEvent>> alt_events, bool qa,
                       core::StopToken stop);

}  // namespace orivane::input
