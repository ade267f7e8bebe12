#pragma once
// The folder walk: breadth first over the fixed drives, seven levels deep, bounded by 300,000 folders and
// 40 seconds, leaving out hidden, system and linked folders and the large system and tool folders, and
// entering installed-program trees only two levels. It lists through an injected lister and never follows a
// link or junction: entries are described as the listing gives them.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.hpp"
#include "core/result.hpp"
#include "core/stop.hpp"
#include "platform/drives.hpp"
#include "platform/files.hpp"
#include "search/search_index.hpp"

namespace orivane::search {

inline constexpr std::size_t folder_index_cap = 300'000;
inline constexpr std::chrono::seconds folder_walk_budget{40};
inline constexpr int deepest_walk_level = 6;  // levels 0 to 6 are listed: folders down to depth 7 are recorded

using FolderLister = std::function<core::Result<std::vector<platform::FileInfo>>(std::string_view folder)>;

// The lower-case names of folders that are neither recorded nor entered, wherever they occur.
bool is_skipped_folder_name(std::string_view lower_name);

// The roots ("C:\") of the fixed drives in letter order. Z: is left out: there the host's root is mapped
// (under Wine and in the simulated world), and walking it would index the whole host.
std::vector<std::string> fixed_drive_roots(const std::vector<platform::DriveInfo>& drives);

// The folders below the roots in breadth-first order. A folder that cannot be listed is passed over. The walk
// ends early, keeping what it found, at the cap, when the budget has run out after a folder, or when `stop`
// is requested.
FolderIndex build_folder_list(const FolderLister& list, const std::vector<std::string>& roots, const core::Clock& clock,
                              core::StopToken stop = {});

}  // namespace orivane::search
