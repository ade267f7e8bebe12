#include "state/desktop_refresh.hpp"

#include <mutex>
#include <optional>
#include <utility>

#include "scanner/refresh.hpp"
#include "scanner/watcher.hpp"
#include "spaces/spaces.hpp"
#include "state/notices.hpp"

namespace orivane::state {

namespace {

using scanner::RefreshResult;

scanner::DesktopModel model_of(MainState& main) { return {main.config, main.items, main.settled}; }

// What a refresh changed of what the pages show.
struct Refreshed {
  bool shown_state = false;  // the items, the fences or the ready flag
  scanner::FencesChange fences = scanner::FencesChange::none;
};

// Whatever the disk or the shell does, the main lock is never held while they are asked: a folder on a hung
// network drive or a hung shell extension would hold every command, the pages' state and the quit's save. The
// scan cache's lock, which orders the refreshes, is held instead. A scan of folders that are no longer the
// active ones (a space switch came between) is made again.
RefreshResult refresh_in_turn(const Desktop& desktop, bool& became_ready) {
  AppState& state = desktop.state;
  return state.scan_cache.with([&](scanner::ScanCache& cache) {
    for (;;) {
      const spaces::ActiveFolders active =
          state.main.with([](const MainState& main) { return spaces::active_folders(main.config); });
      const scanner::ScannedItems scanned = scanner::scan_active_folders(cache, active, desktop.platform);
      const bool wants_icons =
          state.main.with([&](MainState& main) { return scanner::needs_cached_icons(model_of(main), scanned); });
      const scanner::CachedIcons icons =
          wants_icons ? scanner::CachedIcons(desktop.platform.files, state.icons_dir) : scanner::CachedIcons();
      const std::vector<scanner::MonitorInfo> monitors = state.monitors.copy();
      std::optional<RefreshResult> refreshed = state.main.with([&](MainState& main) {
        std::optional<RefreshResult> applied;
        if (spaces::active_folders(main.config) != active) return applied;
        applied = scanner::apply_scan(model_of(main), scanned, icons, monitors);
        became_ready = !std::exchange(main.ready, true);
        return applied;
      });
      if (refreshed) return std::move(*refreshed);
    }
  });
}

// Refreshes, marks the configuration dirty and queues the icon jobs.
Refreshed refresh_and_queue_icons(const Desktop& desktop) {
  AppState& state = desktop.state;
  bool became_ready = false;
  RefreshResult refreshed = refresh_in_turn(desktop, became_ready);
  // An unchanged desktop leaves the configuration as it was: saving it again would rewrite the whole file.
  if (refreshed.fences == scanner::FencesChange::changed) state.dirty.store(true);
  if (refreshed.desktop_full) tell_desktop_full(desktop, FullAfter::new_items, "the new items' fences");
  if (!refreshed.icons.empty()) {
    state.icon_jobs.with([&](auto& jobs) {
      // A closed channel means the icon thread has ended; the icons then stay absent.
      if (jobs) (void)jobs->send(std::move(refreshed.icons));
    });
  }
  return {became_ready || refreshed.items == scanner::ItemsChange::changed ||
              refreshed.fences == scanner::FencesChange::changed,
          refreshed.fences};
}

}  // namespace

std::string desktop_full_text(FullAfter after) {
  // What found no room on this path, and what frees room there: after a full organise, not another.
  static constexpr std::string_view frees_room = "「全部重新整理」、调小图标或隐藏一些框";
  const auto [what, advice] = [after]() -> std::pair<std::string_view, std::string_view> {
    switch (after) {
      case FullAfter::new_fence:
        return {"新建的框没有空位", frees_room};
      case FullAfter::new_items:
        return {"新文件的框没有空位", frees_room};
      case FullAfter::full_organise:
        return {"重新整理后仍有框没有空位", "调小图标、隐藏一些框或把文件移出桌面"};
      case FullAfter::monitor_change:
        return {"显示器变化后有些框没有空位", frees_room};
    }
    return {};
  }();
  return "桌面已放满：" + std::string(what) + "，已卷起放在其他框的标题栏之间。可以" + std::string(advice) +
         "来腾出空间";
}

void tell_desktop_full(const Desktop& desktop, FullAfter after, std::string_view what) {
  tell_user(desktop, NoticeKind::warning, desktop_full_text(after), "Fences",
            "no free spot for " + std::string(what) + " even rolled up; they stand over other bars' ends");
}

void refresh_desktop(const Desktop& desktop) {
  refresh_and_queue_icons(desktop);
  if (desktop.broadcast_state) desktop.broadcast_state();
}

scanner::FencesChange refresh_desktop_now(const Desktop& desktop) {
  desktop.platform.com.init_single_threaded();
  const Refreshed refreshed = refresh_and_queue_icons(desktop);
  // Nothing the pages show changed: the same state again would cost every page a full redraw for nothing.
  if (refreshed.shown_state && desktop.broadcast_state) desktop.broadcast_state();
  return refreshed.fences;
}

std::vector<std::string> desktop_watch_folders(const Desktop& desktop) {
  const spaces::ActiveFolders active =
      desktop.state.main.with([](const MainState& main) { return spaces::active_folders(main.config); });
  return scanner::desktop_watch_folders(active, desktop.platform.known_folders);
}

}  // namespace orivane::state

namespace orivane::state {

void refresh_desktop_watcher(const Desktop& desktop) {
  const std::vector<std::string> folders = desktop_watch_folders(desktop);
  desktop.state.desktop_watcher.with([&](const auto& watch) {
    if (watch) watch(folders);
  });
}

}  // namespace orivane::state
