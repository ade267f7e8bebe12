#pragma once
// The switcher joined to the application: its thread "switcher", the shown switcher (a pop-up covering the
// cursor's monitor, with a backdrop of what it covers), closing it, the setting, and the keys sent to its page.

#include <string_view>

#include "core/thread.hpp"
#include "input/input_flags.hpp"
#include "state/desktop.hpp"
#include "switcher/switcher_payload.hpp"

namespace orivane::switcher {

inline constexpr std::string_view switcher_label = "switcher";
inline constexpr std::string_view switcher_title = "Orivane Switcher";
inline constexpr std::string_view backdrop_file = "switcher-backdrop.png";

// The pieces of process-wide state the switcher works on; tests give their own.
struct SwitcherParts {
  input::InputFlags& flags = input::shared_input_flags();
  SwitcherSlot& slot = switcher_slot();
};

// Places the pop-up over the cursor's monitor, captures its backdrop, stores and emits the payload and shows it.
// A failure is logged ("switcher: 显示失败 {}") and closes the switcher.
void show_switcher(const state::Desktop& desktop, const SwitcherParts& parts, bool reverse, bool sticky,
                   std::int32_t moves);

// Ends the cycle: clears the hook's flags and the slot, and, when a switcher was on screen, tells its page and
// hides and parks the window.
void close_switcher(const state::Desktop& desktop, const SwitcherParts& parts = {});

// "switcher-key" with the word, to the switcher's page alone.
void emit_switcher_key(webshell::Application& app, std::string_view word);

// Copies the setting into the hook's flag and builds the hidden pop-up (or closes and destroys it) on the timer
// service, so the builds run one at a time, in the order the setting was applied.
void apply_switcher_setting(const state::Desktop& desktop, const SwitcherParts& parts = {});
void prebuild_switcher_window(const state::Desktop& desktop, const SwitcherParts& parts, bool enabled);

// Starts the thread and publishes its sender for the keyboard hook. The thread ends when the handle is
// dropped (joined), when the application shuts down, or when its channel closes.
core::NamedThread start_switcher(const state::Desktop& desktop);

}  // namespace orivane::switcher
