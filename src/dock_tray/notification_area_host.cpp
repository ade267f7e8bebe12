/*
 * Runs the host window on its own thread and keeps the icon list current. start() launches run(),
 * whose window callbacks lead to on_message: timers do the upkeep, while icon messages are decoded
 * into m_icons and then passed to the real taskbar by forward. icons() can be called from other
 * threads because it reaches the list through HostIcons, which has its own lock, and does not
 * touch m_window or m_taskbar.
 */
#include "dock_tray/notification_area_host.hpp"

#include <algorithm>

#include "core/log.hpp"
#include "dock_tray/icon_picture.hpp"
#include "taskbar/taskbars.hpp"

namespace orivane::dock_tray {
namespace {

using namespace std::chrono_literals;
using platform::HostMessage;
using platform::WindowHandle;

constexpr std::uint32_t follow_timer = 1;
constexpr std::uint32_t check_timer = 2;
constexpr std::uint32_t wm_command = 0x111;
constexpr std::uint32_t wm_user = 0x400;
constexpr auto forward_timeout = 4000ms;

// The sign-extended owner goes back to an unsigned handle with its 64 bits unchanged, so -2
// becomes 0xFFFFFFFFFFFFFFFE.
WindowHandle owner_window(std::int64_t owner) { return {static_cast<std::uint64_t>(owner)}; }

}  // namespace

std::shared_ptr<core::NamedThread> start_host_thread(const std::function<core::NamedThread()>& start) {
  return std::make_shared<core::NamedThread>(start());
}

NotificationAreaHost::NotificationAreaHost(platform::Platform& platform, HostPeriods periods,
                                           HostThreadStarter start_thread)
    : m_platform(platform), m_periods(periods), m_start_thread(std::move(start_thread)) {}

void NotificationAreaHost::start() {
  // Testing and setting the flag in one atomic step lets only one of several simultaneous callers
  // start the thread.
  if (m_started.exchange(true)) return;
  m_thread = m_start_thread(
      [this] { return core::NamedThread("tray-host", [this](core::StopToken stop) { run(std::move(stop)); }); });
}

std::vector<HostIcon> NotificationAreaHost::icons() {
  const std::uint32_t own = m_platform.processes.own_process_id();
  // Icons owned by this process stay in the list and are only left out of the copies. An owner
  // whose window vanishes between the two checks is left out as well.
  return m_icons.icons([this](std::int64_t owner) { return alive(owner); },
                       [&](std::int64_t owner) {
                         const auto info = m_platform.windows.info(owner_window(owner));
                         return info && info->process_id != own;
                       });
}

void NotificationAreaHost::run(core::StopToken stop) {
  const platform::HostWindowSetup setup{std::string(taskbar::primary_taskbar_class),
                                        std::string(taskbar::tray_host_property),
                                        {{follow_timer, m_periods.follow}, {check_timer, m_periods.check}}};
  const auto ran = m_platform.notify_area.run_host_window(
      setup,
      [this](WindowHandle window) {
        // The order matters: following needs m_window, and the host must lie over the real taskbar
        // before the broadcast, because applications answer it by sending their icons to the
        // taskbar window they find.
        m_window = window;
        follow_real_taskbar();
        // Remembering the present taskbar keeps the first check timer from taking it for a new one
        // and broadcasting again.
        m_taskbar = taskbar::find_real_taskbar(m_platform.windows);
        (void)m_platform.notify_area.broadcast_registered_message("TaskbarCreated");
      },
      [this](const HostMessage& message) { return on_message(message); }, std::move(stop));
  using Failure = platform::HostWindowRun::Failure;
  // After either failure the thread's work is over and no message arrives, so the icon list stays
  // empty; the log line is the only trace.
  if (ran.failure == Failure::class_registration) {
    core::write_log("trayhost: 注册窗口类失败（" + ran.error.message + "）");
  } else if (ran.failure == Failure::window_creation) {
    core::write_log("trayhost: 创建窗口失败（" + ran.error.message + "）");
  }
}

// A number is the answer to the message; nullopt means the host has none of its own to give.
std::optional<std::int64_t> NotificationAreaHost::on_message(const HostMessage& message) {
  if (message.kind == HostMessage::Kind::timer) {
    if (message.timer == follow_timer) {
      follow_real_taskbar();
      return 0;
    }
    if (message.timer != check_timer) return std::nullopt;
    const auto real = taskbar::find_real_taskbar(m_platform.windows);
    // While no real taskbar is found, the old handle is kept. If Explorer restarts and the lookups
    // give 10, none, 20, only the step to 20 counts as a change.
    if (real && real != m_taskbar) {
      // Explorer made a new taskbar: the applications are asked to add their icons again.
      m_taskbar = real;
      follow_real_taskbar();
      (void)m_platform.notify_area.broadcast_registered_message("TaskbarCreated");
    }
    // Owners that ended without removing their icons send no message, so their entries are dropped
    // here.
    m_icons.prune([this](std::int64_t owner) { return alive(owner); });
    return 0;
  }
  if (message.kind == HostMessage::Kind::copy_data && message.has_copy) {
    // Recording is optional, forwarding is not: a copy that does not decode still goes on to the
    // taskbar below.
    if (const auto decoded = decode_notify_icon_block(message.copy_kind, message.copy_bytes)) {
      m_icons.apply(*decoded, [this](std::int64_t icon) {
        return capture_icon_png(m_platform.notify_area, static_cast<std::uint64_t>(icon));
      });
    }
    return forward(message);
  }
  // Copy messages that carry no data come here too and are forwarded as plain messages. The range
  // from wm_user up includes registered messages, which start at 0xC000; lower window messages
  // other than WM_COMMAND are not forwarded.
  if (message.kind == HostMessage::Kind::copy_data || message.message == wm_command || message.message >= wm_user) {
    return forward(message);
  }
  return std::nullopt;
}

// Every message is recorded first and then reaches Explorer exactly once; a hung Explorer costs at most 4 s.
std::int64_t NotificationAreaHost::forward(const HostMessage& message) {
  // Looked up for each message, because m_taskbar is refreshed only by the check timer and can
  // name a window that is already gone.
  const auto real = taskbar::find_real_taskbar(m_platform.windows);
  if (!real) return 0;
  auto& area = m_platform.notify_area;
  const auto answer =
      message.has_copy
          ? area.send_copy_data(*real, message.wparam, message.copy_kind, message.copy_bytes, forward_timeout)
          : area.send_message(*real, message.message, message.wparam, message.lparam, forward_timeout);
  // The sender gets the real taskbar's own answer; a timeout or failed send reads as 0, as does a
  // missing taskbar.
  return answer ? *answer : 0;
}

void NotificationAreaHost::follow_real_taskbar() {
  auto& windows = m_platform.windows;
  const auto real = taskbar::find_real_taskbar(windows);
  if (real) {
    const auto taskbar_info = windows.info(*real);
    const auto host_info = windows.info(m_window);
    if (taskbar_info && host_info && host_info->rect != taskbar_info->rect) {
      (void)windows.set_rect(m_window, taskbar_info->rect);
    }
  }
  // Only a change is made: a steady host leaves the window table as it is.
  const auto order = windows.top_level_windows();
  const auto host_at = std::find(order.begin(), order.end(), m_window);
  const auto taskbar_at = real ? std::find(order.begin(), order.end(), *real) : order.end();
  // The list runs from front to back: a host at 3 behind a taskbar at 1 is raised, one at 0 is
  // left. Without a real taskbar its position is the end, so a listed host stays put; an unlisted
  // one is raised in either case.
  if (host_at == order.end() || host_at > taskbar_at) (void)windows.set_z_order(m_window, platform::ZPlace::topmost);
}

// An owner counts as living as long as its window can still be queried.
bool NotificationAreaHost::alive(std::int64_t owner) {
  return static_cast<bool>(m_platform.windows.info(owner_window(owner)));
}

}  // namespace orivane::dock_tray
