#pragma once
// The running application windows in z-order, the topmost first: what the running-apps bar, the run bar, the
// pie's rows and the switcher's cards show. Every failing query only makes a window's record poorer.

#include <boost/json.hpp>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "platform/platform.hpp"
#include "running/app_info.hpp"
#include "running/running_window.hpp"

namespace orivane::running {

std::vector<RunningWindow> collect_running_windows(platform::Platform& platform, AppInfoCache& cache,
                                                   std::string_view icons_dir);

// The listing as the pages read it, with the process's one name and icon cache. A listing that cannot finish
// gives its failure rather than taking the program down.
core::Result<boost::json::value> running_windows_value(platform::Platform& platform, std::string_view icons_dir);

}  // namespace orivane::running
