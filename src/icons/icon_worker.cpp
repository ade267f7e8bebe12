/*
 * Each turn moves every waiting batch into the queue, then handles one icon, so newer requests can
 * replace queued ones between two drawings.
 */
#include "icons/icon_worker.hpp"

#include <utility>

#include "icons/icon_cache.hpp"
#include "icons/icon_queue.hpp"

namespace orivane::icons {

void icon_worker(platform::Platform& platform, std::string icons_dir, core::Receiver<scanner::IconBatch>& jobs,
                 const EmitIcons& emit_icons, core::StopToken stop) {
  platform.com.init_single_threaded();
  // Made before the first batch, so that a fresh data folder caches its icons from the start.
  (void)platform.files.create_folder(icons_dir);
  IconQueue queue;
  IconResults pending;
  while (!stop.stop_requested()) {
    while (auto newer = jobs.try_recv()) queue.add(std::move(*newer.value));
    if (queue.empty()) {
      // Sent before the blocking wait below, or a partly filled group would be held back until
      // more work arrived.
      if (!pending.empty()) emit_icons(std::exchange(pending, {}));
      auto batch = jobs.recv();
      if (!batch) return;
      queue.add(std::move(*batch));
      continue;
    }
    const scanner::IconRequest request = queue.take();
    auto path = cache_icon(platform.files, platform.shell, icons_dir, request.key, request.source, request.mtime);
    // An icon that fails yields no result; if it was the last one queued, the next turn still
    // sends what is pending.
    if (!path) continue;
    pending.push_back({request.key, std::move(*path)});
    if (pending.size() == icon_result_group) emit_icons(std::exchange(pending, {}));
  }
}

}  // namespace orivane::icons
