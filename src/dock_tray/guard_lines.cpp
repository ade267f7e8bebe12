#include "dock_tray/guard_lines.hpp"

#include <string>

namespace orivane::dock_tray {

core::Result<void> send_guard_line(std::optional<state::TaskbarGuard>& guard, std::string_view line,
                                   std::string_view not_held) {
  if (!guard) return core::user_error(std::string(not_held));
  auto* child = guard->child();
  if (child == nullptr) return core::user_error("任务栏恢复连接已关闭");
  // A guard that died is not restarted: its record waits for the next start of the program.
  if (child->poll_exit()) return core::user_error("任务栏恢复进程已退出，请重新启动 Orivane");
  auto written = child->write_line(line);
  if (!written) return core::user_error(written.error().message);
  return core::ok();
}

}  // namespace orivane::dock_tray
