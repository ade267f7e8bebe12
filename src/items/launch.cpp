#include "items/launch.hpp"

#include <string>

#include "core/log.hpp"
#include "core/winpath.hpp"
#include "items/open_target.hpp"
#include "platform/types.hpp"
#include "windows_rules/error_reason.hpp"

namespace orivane::items {
namespace {

bool is_shell_entry(std::string_view path) { return path.starts_with("::"); }

// Why the entry is not in the recycle bin. An entry the bin cannot take is refused rather than deleted for good
// (Files::recycle) and stays where it was; one the shell deleted for good all the same is told as gone.
std::string recycle_failure(std::string_view path, const core::Error& error) {
  const std::string name(core::winpath::file_name(path));
  if (error.code == platform::error_code::not_recyclable) {
    return "无法移到回收站：“" + name + "”太大或所在的驱动器没有回收站，不能放入回收站；文件没有删除";
  }
  if (error.code == platform::error_code::deleted_for_good) {
    return "“" + name + "”没有放入回收站：Windows 已将它永久删除，无法从回收站还原";
  }
  return "无法移到回收站：" + windows_rules::reason_for_person(error);
}

}  // namespace

core::Result<void> launch_target_body(platform::Platform& platform, std::string_view target) {
  return launch_pin_body(platform, target, "");
}

core::Result<void> launch_pin_body(platform::Platform& platform, std::string_view target, std::string_view args) {
  platform.com.init_single_threaded();
  return open_target(platform.files, platform.shell, target, args);
}

void reveal_in_explorer(platform::Platform& platform, std::string_view path) { (void)platform.shell.reveal(path); }

core::Result<void> run_item_action(platform::Platform& platform, std::string_view action, std::string_view path) {
  platform.com.init_single_threaded();
  if (action == "open") return open_target(platform.files, platform.shell, path, "");
  if (action == "reveal") {
    if (!is_shell_entry(path)) reveal_in_explorer(platform, path);
  } else if (action == "recycle") {
    // Never a permanent delete: the recycle bin keeps the entry even where Windows would rather drop it.
    if (is_shell_entry(path)) return core::ok();
    if (auto recycled = platform.files.recycle(path); !recycled) {
      // The system's own words, which the person's message leaves out, for whoever reads the log.
      core::write_log("recycle: " + recycled.error().message);
      return core::user_error(recycle_failure(path, recycled.error()));
    }
  } else if (action == "properties") {
    (void)platform.shell.show_properties(path);
  }
  return core::ok();
}

}  // namespace orivane::items
