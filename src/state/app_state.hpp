#pragma once
// The desktop application's live state: built once at start-up, before any window or worker thread, and
// reached by every command, event handler and worker. It is a plain record of values, each guarded by
// its own lock or atomic. Lock order: `scan_cache` (held by a refresh throughout), then `main`, then every other
// lock of this record; slow work (disk, shell, windows, events) never runs under `main`: a call that hangs
// there would hold every command and the quit's save.

#include <atomic>
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/records.hpp"
#include "core/channel.hpp"
#include "core/dirty_flag.hpp"
#include "core/json/writer.hpp"
#include "core/parker.hpp"
#include "core/timer.hpp"
#include "core/winpath.hpp"
#include "platform/processes.hpp"
#include "platform/types.hpp"
#include "scanner/desktop_item.hpp"
#include "scanner/icon_request.hpp"
#include "scanner/monitor_info.hpp"
#include "scanner/scan_cache.hpp"
#include "scanner/settled_desktop.hpp"
#include "spaces/journal.hpp"
#include "state/command_threads.hpp"
#include "state/notices.hpp"
#include "state/pie_state.hpp"
#include "state/snapshot/wallpaper_copy.hpp"
#include "state/taskbar_guard.hpp"
#include "state/window_layer_state.hpp"

namespace orivane::state {

// A value and the mutex that guards it. The value is reached only under the lock: `with` runs a function
// on it and gives back what the function returns (by value, so no reference escapes the lock), `copy`
// takes a copy.
template <typename T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : m_value(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  template <typename F>
  auto with(F&& change) {
    std::lock_guard guard(m_mutex);
    return std::forward<F>(change)(m_value);
  }
  template <typename F>
  auto with(F&& read) const {
    std::lock_guard guard(m_mutex);
    return std::forward<F>(read)(std::as_const(m_value));
  }
  T copy() const {
    std::lock_guard guard(m_mutex);
    return m_value;
  }

 private:
  mutable std::mutex m_mutex;
  T m_value{};
};

// What the main lock guards: the one live configuration and the desktop model.
struct MainState {
  config::Config config;
  scanner::ItemMap items;           // the desktop items of the current scan, by id
  scanner::SettledDesktop settled;  // what the last refresh left, when it found nothing to change
  bool ready = false;               // the first desktop refresh has filled `items`
};

struct AppState {
  // `clock` drives the timer service and must outlive the state.
  AppState(std::string data_directory, config::Config config, bool test,
           const core::Clock& clock = core::system_clock())
      : data_dir(std::move(data_directory)),
        icons_dir(core::winpath::join(data_dir, "icons")),
        main(MainState{.config = std::move(config)}),
        test_mode(test),
        timers(clock) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  const std::string data_dir;
  const std::string icons_dir;  // the icon cache folder
  // Items of earlier scans of the recent spaces, reused while unchanged; its lock orders the refreshes and is
  // held while they read the disk, outside the main lock.
  Guarded<scanner::ScanCache> scan_cache;
  Guarded<MainState> main;  // the main lock
  // The input of the icon thread; empty until the thread runs.
  Guarded<std::optional<core::Sender<scanner::IconBatch>>> icon_jobs;
  Guarded<std::vector<scanner::MonitorInfo>> monitors;
  Guarded<platform::WindowHandle> overlay_host;  // the desktop host the overlays are attached to
  Guarded<WallpaperCache> wallpaper_cache;       // the blurred copy behind frosted surfaces
  // Broadcasts write and send one at a time, in order, each into the room the last one left (compact layout).
  Guarded<core::json::Writer> broadcast;
  std::atomic<std::uint64_t> outside_click_generation{0};
  Guarded<std::map<std::string, std::uint64_t>> pointer_watches;  // generation per window label
  Guarded<std::optional<boost::json::value>> collection_payload;  // never looked into
  Guarded<std::optional<TaskbarGuard>> taskbar_guard;             // held after its "READY"; empty in most test starts
  // The spaces recovery journal: what a space changed in Windows and must be put back (see spaces/journal.hpp).
  Guarded<spaces::Journal> space_recovery;
  Guarded<std::unique_ptr<platform::DetachedProcess>> desktop_guard;  // the running desktop guard, if any
  // The journal's lease (spaces::journal_lease_name): none until first asked for; null when it was not had.
  Guarded<std::optional<std::unique_ptr<platform::NamedMutex>>> journal_lease;
  // Points the desktop folder watcher at a list of folders; set once the watcher runs.
  Guarded<std::function<void(const std::vector<std::string>&)>> desktop_watcher;
  // The native window of each page label that has one (overlays, collection, ball), for regions, owner, styles
  // and z-order.
  Guarded<std::map<std::string, platform::WindowHandle, std::less<>>> native_windows;
  WindowLayerState window_layer;
  PieState pie;          // the pie menu's and the run bar's shown flags, counters and payloads
  const bool test_mode;  // the data directory came from ORIVANE_DATA_DIR
  core::DirtyFlag dirty;
  std::atomic<bool> status_card_present{false};
  // Wakes the "sysmon" thread (owned by the workers, which stop and join it at shutdown); a wake given
  // while it samples is kept, so switching the card on is never missed.
  core::Parker sysmon_wake;
  std::atomic<bool> shutting_down{false};
  // The shutdown's save of the configuration failed: the program ends with a status that says so.
  std::atomic<bool> final_save_failed{false};
  NoticeBoard notices;                      // notices for the person that wait for the first page
  Guarded<CommandThreads> command_threads;  // joined with the workers (command_threads.hpp)
  // The one timer service for delayed and periodic work (the folder watch's debounce, the pointer watches,
  // pop-up parking and idle release).
  // Last, so it stops first: its tasks reach the members above.
  core::TimerService timers;
};

}  // namespace orivane::state
