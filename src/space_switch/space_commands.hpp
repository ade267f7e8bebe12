#pragma once
// The spaces' page commands: switching and cycling, adding, changing and removing spaces, the drives list,
// the whole-drive scan and the folder and wallpaper pickers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/table.hpp"
#include "platform/files.hpp"
#include "scanner/desktop_item.hpp"
#include "state/desktop.hpp"

namespace orivane::space_switch {

core::Result<void> register_space_commands(commands::CommandTable& table, const state::Desktop& desktop);

// The folder a folder picker opens in for `start`: the nearest existing folder at or above it; none for an
// empty or relative start or one on no drive.
std::optional<std::string> picker_start_folder(platform::Files& files, const std::optional<std::string>& start);

// How many items lie directly in `root` (ids are lower-cased paths).
std::uint64_t count_root_items(const scanner::ItemMap& items, std::string_view root);

}  // namespace orivane::space_switch
