#pragma once
// The folder watcher: one directory watcher pointed at the current space's folders, whose events are
// collapsed by a 600 ms debouncer into calls of refresh_desktop. A burst of changes (an installer dropping
// ten shortcuts) causes one refresh 600 ms after its last change.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "config/records.hpp"
#include "core/channel.hpp"
#include "core/clock.hpp"
#include "core/thread.hpp"
#include "platform/known_folders.hpp"
#include "platform/watch.hpp"

namespace orivane::scanner {

inline constexpr std::chrono::milliseconds debounce_quiet_time{600};

// "Something changed in a watched folder"; it carries nothing.
struct WatchSignal {};

// The watcher slot: empty, or the watcher with the folders it watches.
class DesktopWatcher {
 public:
  // Makes the watcher (stopping one made before) with no folders; every event it reports sends one signal.
  // On failure the slot stays empty and the failure is logged.
  void start(platform::Watch& watch, const core::Sender<WatchSignal>& signals);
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
std::vector<std::string> desktop_watch_folders(const config::Config& config, platform::KnownFolders& known_folders);

// The debouncer loop: waits for a signal, then until `quiet` passes without one (each signal restarts the
// wait), then calls `refresh`. Ends when the channel closes or a stop is requested.
void desktop_sync_debouncer(core::Receiver<WatchSignal>& signals, const std::function<void()>& refresh,
                            std::stop_token stop, std::chrono::steady_clock::duration quiet = debounce_quiet_time);

// The watcher with its debouncer thread, as start-up runs them: every burst of changes in the watched
// folders ends in one call of `refresh` on the debouncer's thread (the application's desktop refresh).
class DesktopSync {
 public:
  DesktopSync(platform::Watch& watch, std::function<void()> refresh, const core::Clock& clock = core::system_clock());
  // Stops the watcher, then the debouncer (a refresh under way finishes first).
  ~DesktopSync();
  DesktopSync(const DesktopSync&) = delete;
  DesktopSync& operator=(const DesktopSync&) = delete;

  DesktopWatcher& watcher() { return m_watcher; }

 private:
  DesktopWatcher m_watcher;
  core::NamedThread m_debouncer;
};

}  // namespace orivane::scanner
