#pragma once
// The program's own tray host, for Windows 11, where Explorer's notification toolbars can no longer be read: an
// invisible window of the taskbar's class, kept top-most over the real taskbar, receives the applications'
// notify-icon messages, records them and hands each on to Explorer unchanged. It runs on the thread "tray-host",
// started by the first snapshot that needs it, until the program ends.

#include <atomic>
#include <chrono>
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

class NotificationAreaHost {
 public:
  explicit NotificationAreaHost(platform::Platform& platform, HostPeriods periods = {});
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
  core::NamedThread m_thread;  // last: stopped and joined before the rest goes
};

}  // namespace orivane::dock_tray
