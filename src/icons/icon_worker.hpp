#pragma once
// The "icons" thread: takes batches of icon requests from its channel in the order they were sent (a newer
// request for an icon replacing a queued one), draws or reuses each icon, and hands the results on in
// groups of 24 while work goes on, then the rest once the queue is empty; never one event per icon. It ends
// when every sender is gone, or at its next icon once a stop is requested, dropping what is queued.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/channel.hpp"
#include "core/stop.hpp"
#include "platform/platform.hpp"
#include "scanner/icon_request.hpp"

namespace orivane::icons {

inline constexpr std::size_t icon_result_group = 24;

struct IconResult {
  std::string key;
  std::string path;  // the cached PNG
  bool operator==(const IconResult&) const = default;
};

using IconResults = std::vector<IconResult>;
// Receives each non-empty group; runs on the icon thread.
using EmitIcons = std::function<void(IconResults)>;

// The thread's body. Joins a COM apartment first and keeps it, and makes `icons_dir` when it is missing.
void icon_worker(platform::Platform& platform, std::string icons_dir, core::Receiver<scanner::IconBatch>& jobs,
                 const EmitIcons& emit_icons, core::StopToken stop = {});

}  // namespace orivane::icons
