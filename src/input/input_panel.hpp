#pragma once
// The control page's input panel: type keys and click into the simulated world, and see the held keys, the hook's
// verdicts (with its reason for a key it let pass), the injected batches, the window in front and the signals the
// hook dropped, the keys by name. Where the real system serves there is no panel: the status answers 204 with
// nothing.

#include "platform/platform.hpp"
#include "webshell/app.hpp"

namespace orivane::input {

// GET /shell/input/status ({held, hooks, delivered, sent, names: {code: name}, foreground: {title, class, orivane}
// or null, dropped}); POST /shell/input/key?vk=&up=&extra= (or key=<name> in place of vk), /shell/input/keys?steps=
// 164.down,164.up (one run, delivered together) and /shell/input/mouse?action=&up=&x=&y= (400 with the reason for
// an event the world cannot take; nothing of a refused run is queued).
void add_input_panel(webshell::Application& app, platform::Platform& platform);

}  // namespace orivane::input
