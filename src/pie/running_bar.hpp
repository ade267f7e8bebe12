#pragma once
// The run bar: a tall panel at the left of a monitor's work area listing the running applications, opened
// from the pie's top slot on the monitor where the pie was (else the cursor's). Opening it closes the pie.

#include "core/result.hpp"
#include "state/desktop.hpp"

namespace orivane::pie {

inline constexpr std::string_view runbar_title = "Orivane Running";

// "没有可用的显示器" without a monitor, else the failed window operation's text; a failed show closes the bar
// again, so no payload stays stored for a bar nobody sees.
core::Result<void> show_running_bar(const state::Desktop& desktop);

}  // namespace orivane::pie
