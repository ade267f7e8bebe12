#pragma once
// Switching spaces inside the configuration: which fences and dock pins are live and which are parked in
// the spaces' records. The live fences belong to the active space; the live pins to its dock owner (the
// space itself when it has its own dock, else the system space). Nothing here touches Windows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/records.hpp"
#include "core/result.hpp"

namespace orivane::spaces {

inline constexpr std::string_view removed_space_text = "这个桌面已被删除";
inline constexpr std::size_t max_spaces = 9;

// Makes `id` the active space: parks the live fences in the old active record, takes the new one's, and
// moves the dock pins when the dock owner changes. An unknown id fails with "这个桌面已被删除" and changes nothing.
core::Result<void> select_space(config::Config& config, std::string_view id);

// The dock owner of a space: its own id when it has its own dock, else "system" (also for an unknown id).
std::string space_id_or_system(const std::vector<config::Space>& spaces, std::string_view id);

// Parks the live pins in `from`'s record and makes `to`'s pins live.
void move_dock_pins(config::Config& config, std::string_view from, std::string_view to);

// The system dock's pins, live or parked.
const std::vector<config::Pin>& system_dock_pins(const config::Config& config);

// The id one step away from the active space in the sign of `step` (0 stays), wrapping around.
std::string cycle_target(const config::Config& config, std::int32_t step);

// The id of the n-th space counting from 1, none outside the list.
std::optional<std::string> space_at(const config::Config& config, std::int64_t n);

}  // namespace orivane::spaces
