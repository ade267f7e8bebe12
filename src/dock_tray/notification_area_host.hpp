#pragma once
// The program's own tray host, for Windows 11, where Explorer's notification toolbars can no longer be read: an
// invisible window of the taskbar's class, kept top-most over the real taskbar, receives the applications'
// notify-icon messages, records them and hands each on to Explorer unchanged. It runs on the thread "tray-host",
// started by the first snapshot that needs it, until the program's end joins it or the host goes.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/thread.hpp"
#include "dock_tray/host_icons.hpp"
#include "platform/platform.hpp"

namespace orivane::dock_tray {

struct HostPeriods {
  std::chrono::milliseconds follow{100};  // keeping over the taskbar
  std::chrono::milliseconds check{2000};  // noticing a new taskbar and dropping dead owners
};

// Starts the host's thread with `start`, keeping it where the program's end joins it too; gives none when no
// thread may start any more.
using HostThreadStarter =
    std::function<std::shared_ptr<core::NamedThread>(const std::function<core::NamedThread()>& start)>;
// Keeps the thread with the host alone.
std::shared_ptr<core::NamedThread> start_host_thread(const std::function<core::NamedThread()>& start);

class NotificationAreaHost {
 public:
  explicit NotificationAreaHost(platform::Platform& platform, HostPeriods periods = {},
                                HostThreadStarter start_thread = start_host_thread);
  NotificationAreaHost(const NotificationAreaHost&) = delete;
  NotificationAreaHost& operator=(const NotificationAreaHost&) = delete;

  // Starts the host's thread the first time; later calls do nothing, even when that start failed.
  void start();
  // The icons of living owners outside this program, in the order they were first added.
  std::vector<HostIcon> icons();

 private:
  void run(core::StopToken stop);
  std::optional<std::int64_t> on_message(const platform::HostMessage& message);
  void follow_real_taskbar();
  std::int64_t forward(const platform::HostMessage& message);
  bool alive(std::int64_t owner);

  platform::Platform& m_platform;
  HostPeriods m_periods;
  HostIcons m_icons;
  std::atomic<bool> m_started{false};
  // Used by the host's thread alone.
  platform::WindowHandle m_window;
  std::optional<platform::WindowHandle> m_taskbar;
  HostThreadStarter m_start_thread;
  std::shared_ptr<core::NamedThread> m_thread;  // last: stopped and joined before the rest goes, unless joined earlier
};

}  // namespace orivane::dock_tray
