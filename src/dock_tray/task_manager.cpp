/*
 * Tries a plain start first and asks for elevation only when the system says it is required, so
 * other failures never raise a consent prompt.
 */
#include "dock_tray/task_manager.hpp"

#include <string>

#include "core/winpath.hpp"
#include "platform/types.hpp"

namespace orivane::dock_tray {

core::Result<void> open_task_manager(platform::Shell& shell) {
  const auto folder = shell.system_folder();
  if (!folder || folder->empty()) return core::user_error("无法定位 Windows 系统目录");
  // The full path keeps the program search order from choosing which Taskmgr.exe runs.
  const std::string path = core::winpath::join(*folder, "Taskmgr.exe");
  const auto started = shell.start_program(path);
  if (started) return core::ok();
  if (started.error().code != platform::error_code::elevation_required) {
    return core::user_error("无法打开任务管理器：" + started.error().message);
  }
  const auto elevated = shell.start_elevated(path);
  if (elevated) return core::ok();
  // Declining the prompt arrives as access denied, so it is worded as a cancellation rather than
  // an error.
  if (elevated.error().code == platform::error_code::access_denied) {
    return core::user_error("已取消管理员授权，任务管理器未打开");
  }
  return core::user_error("无法以管理员身份打开任务管理器（错误 " + std::to_string(elevated.error().code) + "）");
}

}  // namespace orivane::dock_tray
