#pragma once
// The program's global keys, joined to the application: the hook thread with its bare-Alt dispatcher and key
// injector, the space hot keys with their switch worker, and the settings the hook reads.

#include <memory>

#include "config/config.hpp"
#include "input/space_hotkeys.hpp"
#include "state/desktop.hpp"

namespace orivane::input {

// Stores the pie's hot-key word (0 when the pie is off or its text does not parse) and the switcher setting.
void apply_input_settings(const config::Settings& settings);

// QA mode: both ORIVANE_DATA_DIR and ORIVANE_QA_DEBUG_PORT are set, whatever their values.
bool input_qa_mode();

// The running threads; dropping them stops the hook (which closes the Alt channel and so ends the dispatcher)
// and the hot keys, joins every thread and logs the signals the hook had to drop, if any.
class InputThreads;
struct InputThreadsDeleter {
  void operator()(InputThreads* threads) const;
};
using InputThreadsHandle = std::unique_ptr<InputThreads, InputThreadsDeleter>;

InputThreadsHandle start_input_threads(const state::Desktop& desktop, SwitchSpaceByIndex switch_space);

// The dropped counts as one line for the log and the control page.
std::string dropped_signals_text();

}  // namespace orivane::input
