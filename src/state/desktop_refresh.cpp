#include "state/desktop_refresh.hpp"

#include <mutex>
#include <utility>

#include "scanner/refresh.hpp"
#include "scanner/watcher.hpp"
#include "state/notices.hpp"

namespace orivane::state {

namespace {

// What a refresh changed of what the pages show.
struct Refreshed {
  bool shown_state = false;  // the items, the fences or the ready flag
  scanner::FencesChange fences = scanner::FencesChange::none;
};

// Refreshes, marks the configuration dirty and queues the icon jobs.
Refreshed refresh_and_queue_icons(const Desktop& desktop) {
  AppState& state = desktop.state;
  scanner::RefreshResult refreshed;
  bool became_ready = false;
  state.main.with([&](MainState& main) {
    const std::vector<scanner::MonitorInfo> monitors = state.monitors.copy();
    refreshed = scanner::refresh_model({main.config, main.items, main.scan_cache, main.settled}, monitors,
                                       desktop.platform, state.icons_dir);
    became_ready = !std::exchange(main.ready, true);
  });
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

std::string_view desktop_full_text(FullAfter after) {
  switch (after) {
    case FullAfter::new_fence:
      return "桌面已放满：新建的框没有空位，已卷起放在其他框的标题栏之间。可以「全部重新整理」、调小图标或隐藏一些框来"
             "腾出空间";
    case FullAfter::new_items:
      return "桌面已放满：新文件的框没有空位，已卷起放在其他框的标题栏之间。可以「全部重新整理」、调小图标或隐藏一些框"
             "来腾出空"
             "间";
    case FullAfter::full_organise:
      return "桌面已放满：重新整理后仍有框没有空位，已卷起放在其他框的标题栏之间。可以调小图标、隐藏一些框或把文件移出"
             "桌面来腾"
             "出空间";
    case FullAfter::monitor_change:
      return "桌面已放满：显示器变化后有些框没有空位，已卷起放在其他框的标题栏之间。可以「全部重新整理」、调小图标或隐"
             "藏一些框"
             "来腾出空间";
  }
  return {};
}

void tell_desktop_full(const Desktop& desktop, FullAfter after, std::string_view what) {
  tell_user(desktop, NoticeKind::warning, std::string(desktop_full_text(after)), "Fences",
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
  return desktop.state.main.with([&](const MainState& main) {
    return scanner::desktop_watch_folders(main.config, desktop.platform.known_folders);
  });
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
