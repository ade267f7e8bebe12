#pragma once
// Where a pop-up opens: the cursor and the monitor chosen for it. Any thread may ask.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/windows.hpp"
#include "scanner/monitor_info.hpp"
#include "state/app_state.hpp"

namespace orivane::popups {

// The cursor in physical screen pixels; (0, 0) when the system cannot say.
platform::Point cursor_position(platform::Windows& windows);

// The monitor named `name` (byte for byte), else the first holding the point, else the primary, else the first;
// none for an empty list.
const scanner::MonitorInfo* pick_monitor(const std::vector<scanner::MonitorInfo>& monitors,
                                         std::optional<std::string_view> name, std::int32_t x, std::int32_t y);

// pick_monitor over the application's list, as a copy taken under its lock.
std::optional<scanner::MonitorInfo> select_monitor(state::AppState& state, std::optional<std::string_view> name,
                                                   std::int32_t x, std::int32_t y);

}  // namespace orivane::popups
