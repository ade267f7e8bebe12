#include "items/open_target.hpp"

#include "core/text.hpp"
#include "core/winpath.hpp"
#include "platform/types.hpp"
#include "windows_rules/launch_target.hpp"

namespace orivane::items {
namespace {

namespace winpath = core::winpath;

bool ends_with_lnk(std::string_view target) {
  const std::string lower = core::to_lower(target);
  return lower.size() > 3 && lower.ends_with(".lnk");
}

// A shortcut whose target is a drive path that no longer exists; other shortcuts are left to the shell.
std::optional<std::string> vanished_shortcut_target(platform::Files& files, platform::Shell& shell,
                                                    std::string_view shortcut) {
  const auto link = shell.read_shortcut(shortcut);
  if (!link) return std::nullopt;
  const std::string target(core::trim(link->target));
  if (target.size() > 3 && target[1] == ':' && !files.exists(target)) return target;
  return std::nullopt;
}

}  // namespace

std::string open_failure_text(int code, std::string_view target) {
  namespace error_code = platform::error_code;
  switch (code) {
    case error_code::file_not_found:
    case error_code::path_not_found:
      return "找不到启动目标：" + std::string(target);
    case error_code::access_denied:
      return "系统拒绝访问，可能需要管理员权限";
    case error_code::not_enough_memory:
      return "内存不足，无法启动";
    case 11:  // a file that is no program
      return "不是有效的程序文件";
    case 26:  // the shell's sharing violation
    case error_code::sharing_violation:
      return "目标文件被占用";
    case 27:  // no association, or an incomplete one
    case 31:
      return "没有与该文件关联的打开方式";
    default:
      return "启动失败（错误码 " + std::to_string(code) + "）";
  }
}

core::Result<void> open_target(platform::Files& files, platform::Shell& shell, std::string_view target,
                               std::string_view arguments) {
  const bool uri_like = windows_rules::is_uri_like(target);
  if (!uri_like && !windows_rules::find_on_path(files, shell, target)) {
    return core::user_error("启动目标不存在：" + std::string(target));
  }
  if (ends_with_lnk(target)) {
    if (auto gone = vanished_shortcut_target(files, shell, target)) {
      return core::user_error("快捷方式指向的程序不存在：" + *gone);
    }
  }
  platform::ShellOpen request;
  if (target.starts_with("::")) {
    request.file = "explorer.exe";
    request.parameters = "shell:" + std::string(target);
  } else {
    request.file = std::string(target);
    request.parameters = std::string(arguments);
  }
  if (!uri_like) {
    const std::string folder = winpath::parent(target);
    if (!folder.empty()) {
      if (const auto info = files.info(folder); info && info->is_directory()) request.working_folder = folder;
    }
  }
  if (auto opened = shell.open(request); !opened) {
    return core::user_error(open_failure_text(opened.error().code, target));
  }
  return core::ok();
}

}  // namespace orivane::items
