#include "lib/config_notices.hpp"

#include <string>

#include "app/notices.hpp"
#include "config/files.hpp"
#include "core/winpath.hpp"

namespace orivane::lib {

config::SaveStreakReport save_streak_notices(const app::Desktop& desktop) {
  return [desktop](const std::optional<core::Error>& failure) {
    const std::string file(config::config_file_name);
    const std::string path = core::winpath::join(desktop.state.data_dir, file);
    if (failure) {
      app::tell_user(desktop, app::NoticeKind::error, "无法保存设置到 " + file + "：" + failure->message, "config",
                     "无法保存设置到 " + path + "：" + failure->message);
    } else {
      app::tell_user(desktop, app::NoticeKind::info, "设置已能再次保存", "config", "设置已能再次保存到 " + path);
    }
  };
}

void tell_unreadable_config(const app::Desktop& desktop, const config::UnreadableConfig& unreadable) {
  const std::string file(config::config_file_name);
  const std::string path = core::winpath::join(desktop.state.data_dir, file);
  const std::string damaged = " 已损坏，已恢复默认布局；";
  if (unreadable.kept_as) {
    const std::string& copy = *unreadable.kept_as;
    app::tell_user(desktop, app::NoticeKind::error,
                   file + damaged + "原文件保存为 " + std::string(core::winpath::file_name(copy)), "config",
                   path + damaged + "原文件保存为 " + copy + "（" + unreadable.reason + "）");
  } else {
    // The save keeps trying to copy it first, and replaces nothing until it can.
    const std::string& why = unreadable.kept_as.error().message;
    app::tell_user(desktop, app::NoticeKind::error, file + damaged + "原文件未能另存：" + why, "config",
                   path + damaged + "原文件未能另存：" + why + "（" + unreadable.reason + "）");
  }
}

}  // namespace orivane::lib
