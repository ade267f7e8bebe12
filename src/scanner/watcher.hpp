#pragma once
// The folder watcher: one directory watcher pointed at the current space's folders, whose events are
// collapsed by a 600 ms debounce on the timer service into calls of refresh_desktop. A burst of changes (an installer
// dropping ten shortcuts) causes one refresh 600 ms after its last change.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/channel.hpp"
#include "core/debounce.hpp"
#include "core/thread.hpp"
#include "platform/known_folders.hpp"
#include "platform/watch.hpp"
#include "spaces/spaces.hpp"

namespace orivane::scanner {

inline constexpr std::chrono::milliseconds debounce_quiet_time{600};

// The watcher slot: empty, or the watcher with the folders it watches.
class DesktopWatcher {
 public:
  // Makes the watcher (stopping one made before) with no folders; every event it reports calls `on_change`
  // on the platform's watch thread. On failure the slot stays empty and the failure is logged.
  void start(platform::Watch& watch, std::function<void()> on_change);
  // Watches exactly these folders, each non-recursively; nothing happens when they are the ones watched or
  // the slot is empty. A folder that cannot be watched is logged and skipped until the list changes.
  void watch_folders(const std::vector<std::string>& folders);
  std::vector<std::string> watched() const;
  void stop();

 private:
  mutable std::mutex m_mutex;
  std::unique_ptr<platform::DirectoryWatcher> m_watcher;
  std::vector<std::string> m_watched;
};

// The folders a watcher follows: the current space's folders and, after them, its drive root.
std::vector<std::string> desktop_watch_folders(const spaces::ActiveFolders& active,
                                               platform::KnownFolders& known_folders);

// The watcher with its debounce and the "desktop-sync" thread, as start-up runs them: every burst of changes
// in the watched folders ends in one call of `refresh` on that thread (the application's desktop refresh), a
// quiet period after the burst's last change as measured by `timers`.
class DesktopSync {
 public:
  // `timers` must outlive this object.
  DesktopSync(platform::Watch& watch, std::function<void()> refresh, core::TimerService& timers);
  // Stops the watcher, the debounce, then the thread: a refresh under way finishes, a due one is dropped.
  ~DesktopSync();
  DesktopSync(const DesktopSync&) = delete;
  DesktopSync& operator=(const DesktopSync&) = delete;

  DesktopWatcher& watcher() { return m_watcher; }

 private:
  // Says "a refresh is due"; the thread coalesces what has queued into one refresh.
  struct RefreshDue {};
  using DueChannel = std::pair<core::Sender<RefreshDue>, core::Receiver<RefreshDue>>;

  DesktopSync(platform::Watch& watch, std::function<void()> refresh, core::TimerService& timers, DueChannel due);

  core::Receiver<RefreshDue> m_due_receiver;  // its sender is the debounce's
  core::Debounce m_debounce;
  DesktopWatcher m_watcher;       // after the debounce it signals, so it stops first
  core::NamedThread m_refresher;  // last: its body uses the members above
};

}  // namespace orivane::scanner
