#include "program/config_notices.hpp"

#include <string>

#include "config/files.hpp"
#include "core/winpath.hpp"
#include "program/notify_icon_menu.hpp"
#include "state/notices.hpp"
#include "windows_rules/error_reason.hpp"

namespace orivane::program {
namespace {

// Where the settings window shows the fences' switch: its page and the switch's label (the page's own texts).
constexpr std::string_view fences_setting = "设置的「行为」页「在桌面显示文件框」";

// What stood in config.json's place, and what became of it: the opening of the notice, naming the file as `file`.
std::string what_was_found(const config::UnreadableConfig& unreadable, std::string_view file) {
  switch (unreadable.form) {
    case config::UnreadableForm::damaged_text:
      return std::string(file) + " 已损坏";
    case config::UnreadableForm::not_a_file:
      return std::string(file) + " 是一个文件夹，不是设置文件";
    case config::UnreadableForm::unreadable:
      break;
  }
  return std::string(file) + " 无法读取：" + windows_rules::reason_for_person(unreadable.reason);
}

std::string where_it_was_kept(const config::UnreadableConfig& unreadable, const state::Desktop& desktop) {
  if (!unreadable.kept_as) {
    // The save keeps trying to keep it first, and replaces nothing until it can.
    return "原文件未能另存：" + windows_rules::reason_for_person(unreadable.kept_as.error()) +
           "，在另存之前不会替换它。";
  }
  const std::string& copy = *unreadable.kept_as;
  const std::string_view kept = unreadable.form == config::UnreadableForm::damaged_text ? "原文件保存为 "
                                : unreadable.form == config::UnreadableForm::not_a_file ? "该文件夹已改名为 "
                                                                                        : "原文件已改名为 ";
  return std::string(kept) + std::string(core::winpath::file_name(copy)) + "，位于 " +
         desktop.platform.files.display_path(core::winpath::parent(copy)) + "。";
}

// The defaults keep the fences off, so the person meets an empty desktop: where they are turned on again.
std::string how_to_show_fences(const state::Desktop& desktop) {
  const bool shown = desktop.state.main.with([](const state::MainState& main) { return main.config.fences_visible; });
  if (shown) return {};
  return "桌面文件框已随之关闭：可在托盘菜单「" + std::string(fences_toggle_entry) + "」或" +
         std::string(fences_setting) + "重新打开。";
}

}  // namespace

std::string config_display_path(const state::Desktop& desktop) {
  return desktop.platform.files.display_path(core::winpath::join(desktop.state.data_dir, config::config_file_name));
}

config::SaveStreakReport save_streak_notices(const state::Desktop& desktop) {
  return [desktop](const std::optional<core::Error>& failure) {
    const std::string file(config::config_file_name);
    const std::string path = config_display_path(desktop);
    if (failure) {
      const std::string reason = windows_rules::reason_for_person(*failure);
      state::tell_user(desktop, state::NoticeKind::error, "无法保存设置到 " + file + "：" + reason, "config",
                       "无法保存设置到 " + path + "：" + reason);
    } else {
      state::tell_user(desktop, state::NoticeKind::info, "设置已能再次保存", "config", "设置已能再次保存到 " + path);
    }
  };
}

void tell_unreadable_config(const state::Desktop& desktop, const config::UnreadableConfig& unreadable) {
  const std::string rest = "，已恢复默认布局；" + where_it_was_kept(unreadable, desktop);
  // The log keeps where the text stopped reading; the other forms said their reason already.
  const std::string parser_said =
      unreadable.form == config::UnreadableForm::damaged_text ? "（" + unreadable.reason.message + "）" : std::string();
  state::tell_user(desktop, state::NoticeKind::error,
                   what_was_found(unreadable, config::config_file_name) + rest + how_to_show_fences(desktop), "config",
                   what_was_found(unreadable, config_display_path(desktop)) + rest + parser_said,
                   state::NoticeLife::until_closed);
}

}  // namespace orivane::program
