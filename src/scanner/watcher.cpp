/*
 * Turns directory change events into refresh calls on a thread of their own. An event signals the
 * debounce, whose expiry puts a marker into a channel, and the refresher thread empties that
 * channel before it calls refresh. A started watcher follows no folder until watch_folders names
 * some.
 */
#include "scanner/watcher.hpp"

#include <algorithm>

#include "core/log.hpp"
#include "core/stop.hpp"
#include "spaces/spaces.hpp"

namespace orivane::scanner {

void DesktopWatcher::start(platform::Watch& watch, std::function<void()> on_change) {
  stop();
  auto made = watch.make_watcher([on_change = std::move(on_change)](const platform::WatchEvent&) { on_change(); });
  std::lock_guard guard(m_mutex);
  if (!made) {
    core::write_log("桌面监听不可用：" + made.error().message);
    return;
  }
  m_watcher = std::move(*made);
  m_watched.clear();
}

void DesktopWatcher::watch_folders(const std::vector<std::string>& folders) {
  std::lock_guard guard(m_mutex);
  if (!m_watcher) return;
  // Paths are compared pairwise, so the same folders in another order are watched anew.
  if (std::equal(folders.begin(), folders.end(), m_watched.begin(), m_watched.end(), spaces::same_path)) return;
  // The list also holds folders whose watch failed, so the result of unwatching is ignored.
  for (const auto& folder : m_watched) (void)m_watcher->unwatch(folder);
  for (const auto& folder : folders) {
    if (auto watching = m_watcher->watch(folder); !watching) {
      core::write_log("监听 " + folder + " 失败：" + watching.error().message);
    }
  }
  m_watched = folders;
}

std::vector<std::string> DesktopWatcher::watched() const {
  std::lock_guard guard(m_mutex);
  return m_watched;
}

void DesktopWatcher::stop() {
  std::unique_ptr<platform::DirectoryWatcher> watcher;
  {
    std::lock_guard guard(m_mutex);
    watcher = std::move(m_watcher);
    m_watched.clear();
  }
  // Stopped after the lock is released, so watched() and watch_folders() find an empty slot
  // instead of waiting for the stop.
  if (watcher) watcher->stop();
}

std::vector<std::string> desktop_watch_folders(const spaces::ActiveFolders& active,
                                               platform::KnownFolders& known_folders) {
  auto folders = spaces::space_watch_folders(active, known_folders);
  if (auto root = spaces::space_drive_root(active)) folders.push_back(std::move(*root));
  return folders;
}

DesktopSync::DesktopSync(platform::Watch& watch, std::function<void()> refresh, core::TimerService& timers)
    : DesktopSync(watch, std::move(refresh), timers, core::unbounded_channel<RefreshDue>()) {}

// Takes the channel ready-made because its ends go to different members: the sender into the
// debounce callback, the receiver to the thread.
DesktopSync::DesktopSync(platform::Watch& watch, std::function<void()> refresh, core::TimerService& timers,
                         DueChannel due)
    : m_due_receiver(std::move(due.second)),
      m_debounce(timers, debounce_quiet_time, [sender = std::move(due.first)]() mutable { (void)sender.try_send({}); }),
      m_refresher("desktop-sync", [this, refresh = std::move(refresh)](core::StopToken stop) {
        // The idle thread waits in recv(), which is not given the stop token, so a stop request is
        // passed on by closing the receiver.
        const core::StopCallback close_on_stop(stop, [this] { m_due_receiver.close(); });
        while (m_due_receiver.recv()) {
          while (m_due_receiver.try_recv()) {
          }  // one refresh covers every change before it
          // Tested after draining, since a marker taken just before the stop request would
          // otherwise still start a refresh.
          if (stop.stop_requested()) return;
          refresh();
        }
      }) {
  m_watcher.start(watch, [this] { m_debounce.signal(); });
}

DesktopSync::~DesktopSync() {
  m_watcher.stop();
  m_debounce.cancel();
  m_refresher.request_stop();
  m_refresher.join();
}

}  // namespace orivane::scanner
