#pragma once
// The "sysmon" thread bound to the application: its card flag, its two settings under the main lock, the
// overlays' event and the wake that `refresh_status_card_flag` gives.

#include "app/desktop.hpp"
#include "core/thread.hpp"

namespace orivane::sysmon {

core::NamedThread start_sysmon(const app::Desktop& desktop);

}  // namespace orivane::sysmon
