#include "icons/icon_worker.hpp"

#include <utility>

#include "icons/icon_cache.hpp"

namespace orivane::icons {

void icon_worker(platform::Platform& platform, std::string icons_dir, core::Receiver<scanner::IconBatch>& jobs,
                 const EmitIcons& emit_icons) {
  platform.com.init_single_threaded();
  // Made before the first batch, so that a fresh data folder caches its icons from the start.
  (void)platform.files.create_folder(icons_dir);
  while (auto batch = jobs.recv()) {
    IconResults pending;
    for (const auto& request : *batch) {
      auto path = cache_icon(platform.files, platform.shell, icons_dir, request.key, request.source, request.mtime);
      if (!path) continue;
      pending.push_back({request.key, std::move(*path)});
      if (pending.size() == icon_result_group) emit_icons(std::exchange(pending, {}));
    }
    if (!pending.empty()) emit_icons(std::move(pending));
  }
}

}  // namespace orivane::icons
