#pragma once
// The "sysmon" thread bound to the application: its card flag, its two settings under the main lock, the
// overlays' event and the wake that `refresh_status_card_flag` gives.

#include "core/thread.hpp"
#include "state/desktop.hpp"

namespace orivane::sysmon {

core::NamedThread start_sysmon(const state::Desktop& desktop);

}  // namespace orivane::sysmon
