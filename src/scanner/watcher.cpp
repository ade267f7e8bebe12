#include "scanner/watcher.hpp"

#include <algorithm>

#include "core/log.hpp"
#include "spaces/spaces.hpp"

namespace orivane::scanner {

void DesktopWatcher::start(platform::Watch& watch, const core::Sender<WatchSignal>& signals) {
  stop();
  auto made = watch.make_watcher([sender = signals](const platform::WatchEvent&) mutable { (void)sender.send({}); });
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
  if (std::equal(folders.begin(), folders.end(), m_watched.begin(), m_watched.end(), spaces::same_path)) return;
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
  if (watcher) watcher->stop();
}

std::vector<std::string> desktop_watch_folders(const config::Config& config, platform::KnownFolders& known_folders) {
  auto folders = spaces::space_watch_folders(config, known_folders);
  if (auto root = spaces::space_drive_root(config)) folders.push_back(std::move(*root));
  return folders;
}

void desktop_sync_debouncer(core::Receiver<WatchSignal>& signals, const std::function<void()>& refresh,
                            std::stop_token stop, std::chrono::steady_clock::duration quiet) {
  while (signals.recv()) {
    while (signals.recv_for(quiet).status == core::RecvStatus::received) {
    }
    if (stop.stop_requested()) return;
    refresh();
  }
}

DesktopSync::DesktopSync(platform::Watch& watch, std::function<void()> refresh, const core::Clock& clock) {
  auto [sender, receiver] = core::unbounded_channel<WatchSignal>(clock);
  m_watcher.start(watch, sender);
  m_debouncer = core::NamedThread(
      "desktop-sync", [refresh = std::move(refresh), signals = std::make_shared<core::Receiver<WatchSignal>>(
                                                         std::move(receiver))](std::stop_token stop) {
        const std::stop_callback close_on_stop(stop, [&signals] { signals->close(); });
        desktop_sync_debouncer(*signals, refresh, stop);
      });
}

DesktopSync::~DesktopSync() {
  m_watcher.stop();
  m_debouncer.request_stop();
  m_debouncer.join();
}

}  // namespace orivane::scanner
