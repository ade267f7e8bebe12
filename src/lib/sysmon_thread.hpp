#pragma once
// Start-up's part of the system monitor: the "sysmon" thread bound to the application's state, its
// settings and the overlays' event.

#include "core/thread.hpp"
#include "lib/desktop.hpp"

namespace orivane::lib {

core::NamedThread start_sysmon(const Desktop& desktop);

}  // namespace orivane::lib
