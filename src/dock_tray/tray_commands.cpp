#include "dock_tray/tray_commands.hpp"

#include <memory>
#include <mutex>

#include "commands/bodies.hpp"
#include "core/json/json.hpp"
#include "dock_tray/dock_wishes.hpp"
#include "dock_tray/guard_lines.hpp"
#include "dock_tray/native_tray_state.hpp"
#include "dock_tray/task_manager.hpp"
#include "dock_tray/tray_click.hpp"
#include "dock_tray/tray_dock_watch.hpp"
#include "dock_tray/tray_snapshot.hpp"
#include "state/command_threads.hpp"

namespace orivane::dock_tray {
namespace {

using commands::CommandCall;
using commands::CommandOutcome;

CommandOutcome outcome(core::Result<void> sent) {
  if (!sent) return sent.error();
  return boost::json::value(nullptr);
}

CommandOutcome show_system_tray(const state::Desktop& desktop) {
  return outcome(desktop.state.taskbar_guard.with([](auto& guard) {
    return send_guard_line(guard, reveal_line, "系统任务栏未被本实例接管，请使用 Windows 原生任务栏");
  }));
}

CommandOutcome set_tray_dock(const state::Desktop& desktop, DockWishes& wishes, CommandCall& call) {
  const bool on = call.args.boolean("on");
  const bool any = wishes.set(call.window_label, on,
                              [&](std::string_view label) { return desktop.app.windows().get(label).has_value(); });
  return outcome(desktop.state.taskbar_guard.with(
      [&](auto& guard) { return send_guard_line(guard, any ? "DOCK 1" : "DOCK 0", "系统任务栏未被本实例接管"); }));
}

// The tray host, the snapshots that read it and the watch that follows them live as long as the command table; the
// host's thread and the watch are command threads, which the program's end joins.
struct TrayDock {
  explicit TrayDock(const state::Desktop& desktop)
      : host(desktop.platform, {}, [&state = desktop.state](const std::function<core::NamedThread()>& start) {
          return state::start_command_thread(state, start);
        }) {}
  NotificationAreaHost host;
  TraySnapshots snapshots{host};
  std::once_flag watch_started;
  std::shared_ptr<core::NamedThread> watch;  // last: stopped before the snapshots it reads go
};

// The first ask starts following the copy, so the overlays are told of each change from then on. The watch has read
// its first copy before this answer is taken: a change after that is told, before the answer (making it stale) or
// after it.
CommandOutcome get_tray_dock(const state::Desktop& desktop, TrayDock& dock) {
  std::call_once(dock.watch_started, [&] {
    dock.watch = state::start_command_thread(
        desktop.state, [&] { return watch_tray_dock(desktop, dock.snapshots, tell_overlays_tray_dock(desktop)); });
  });
  return core::json::write_value(dock.snapshots.snapshot(desktop.platform));
}

CommandOutcome tray_dock_click(const state::Desktop& desktop, TrayDock& dock, CommandCall& call) {
  const std::string key = call.args.text("key");
  const std::string button = call.args.text("button");
  if (key.starts_with('h')) return outcome(click_host_icon(desktop.platform, dock.host, key, button));
  return outcome(click_classic_icon(desktop.platform, key, button));
}

}  // namespace

core::Result<void> register_tray_commands(commands::CommandTable& table, const state::Desktop& desktop) {
  auto wishes = std::make_shared<DockWishes>();
  auto dock = std::make_shared<TrayDock>(desktop);
  return commands::add_bodies(
      table,
      {{"show_system_tray", [desktop](CommandCall&) { return show_system_tray(desktop); }},
       {"get_native_tray_state",
        [desktop](CommandCall&) -> CommandOutcome {
          return core::json::write_value(native_tray_state(desktop.platform.windows));
        }},
       {"open_task_manager", [desktop](CommandCall&) { return outcome(open_task_manager(desktop.platform.shell)); }},
       {"set_tray_dock", [desktop, wishes](CommandCall& call) { return set_tray_dock(desktop, *wishes, call); }},
       {"get_tray_dock", [desktop, dock](CommandCall&) { return get_tray_dock(desktop, *dock); }},
       {"tray_dock_click", [desktop, dock](CommandCall& call) { return tray_dock_click(desktop, *dock, call); }},
       {"tray_dock_system_click", [desktop](CommandCall& call) {
          return outcome(click_system_part(desktop.platform, call.args.text("kind"), call.args.text("button")));
        }}});
}

}  // namespace orivane::dock_tray
