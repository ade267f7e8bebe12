#include "program/config_notices.hpp"

#include <string>
#include <vector>

#include "config/files.hpp"
#include "core/winpath.hpp"
#include "platform/files.hpp"
#include "program/config_damage_words.hpp"
#include "program/notify_icon_menu.hpp"
#include "state/notices.hpp"
#include "windows_rules/error_reason.hpp"

namespace orivane::program {
namespace {

// Where the settings window shows the fences' switch: its page and the switch's label (the page's own texts).
constexpr std::string_view fences_setting = "设置的「行为」页「在桌面显示文件框」";

std::string display(std::string_view path, const state::Desktop& desktop) {
  return desktop.platform.files.display_path(path);
}

// What stood in config.json's place and why it did not read: the notice's opening, naming the file as `file`.
std::string what_was_found(const config::UnreadableConfig& unreadable, std::string_view file,
                           const state::Desktop& desktop) {
  switch (unreadable.form) {
    case config::UnreadableForm::damaged_text:
      return std::string(file) + " 已损坏：" + why_the_text_did_not_read(unreadable) + "。";
    case config::UnreadableForm::not_a_file:
      return std::string(file) + " 是一个文件夹，不是设置文件。";
    case config::UnreadableForm::missing_link_target: {
      const std::string& target = unreadable.link_target;
      const std::string folder =
          unreadable.link_folder_gone ? " 所在的文件夹 " + display(core::winpath::parent(target), desktop) : "";
      return std::string(file) + " 是一个链接，它指向的 " + display(target, desktop) + folder + " 不存在。";
    }
    case config::UnreadableForm::unreadable:
      break;
  }
  return std::string(file) + " 无法读取：" + windows_rules::reason_for_person(unreadable.reason) + "。";
}

// Everything config.json holds went back with it, not only the fences' layout; or, for a link whose target is gone,
// came from the copy an earlier start kept beside it.
std::string what_went_back(const config::UnreadableConfig& unreadable) {
  if (unreadable.taken_from_kept_copy) {
    return "设置取自上次保存在 " + std::string(config::kept_beside_link_file_name) + " 中的那一份。";
  }
  return "桌面文件框、底栏常用软件、空间和全部设置都已恢复为默认。";
}

// Where the saves of a link whose target is gone go, and what becomes of the target should it come back.
std::string where_a_gone_link_saves(const config::UnreadableConfig& unreadable, const state::Desktop& desktop) {
  if (!unreadable.link_folder_gone) {
    return "链接保持不变，设置会保存到它指向的位置。若原文件还在别处，在 Orivane "
           "未运行时将它放回该位置，即可找回原来的设置。";
  }
  return "链接保持不变。在该文件夹回来之前，设置保存在 " + std::string(config::kept_beside_link_file_name) + "，位于 " +
         display(desktop.state.data_dir, desktop) +
         "；它回来后，下一次保存会再写到链接指向的位置，届时若原文件也在，会先把它另存为 " +
         std::string(config::unreadable_copy_prefix) + "<时间>。";
}

// Where it was kept, and what takes the person's settings back from there.
std::string where_it_was_kept(const config::UnreadableConfig& unreadable, const state::Desktop& desktop) {
  if (!unreadable.kept_as) {
    // The save keeps trying to keep it first, and replaces nothing until it can.
    return "原文件未能另存：" + windows_rules::reason_for_person(unreadable.kept_as.error()) +
           "，在另存之前不会替换它。";
  }
  if (unreadable.form == config::UnreadableForm::missing_link_target) {
    return where_a_gone_link_saves(unreadable, desktop);
  }
  const std::string& copy = *unreadable.kept_as;
  const std::string place =
      std::string(core::winpath::file_name(copy)) + "，位于 " + display(core::winpath::parent(copy), desktop) + "。";
  // Replaced while the program runs, config.json would be overwritten by its next save.
  constexpr std::string_view take_back = "在 Orivane 未运行时用它替换 config.json，即可找回原来的设置。";
  switch (unreadable.form) {
    case config::UnreadableForm::damaged_text:
      return "原文件保存为 " + place + what_to_mend(unreadable) + "，然后" + std::string(take_back);
    case config::UnreadableForm::not_a_file:
      return "该文件夹已改名为 " + place;
    case config::UnreadableForm::unreadable:
    case config::UnreadableForm::missing_link_target:
      break;
  }
  return "原文件已改名为 " + place + "待它能够读取后，" + std::string(take_back);
}

// The defaults keep the fences off, so the person meets an empty desktop: where they are turned on again.
std::string how_to_show_fences(const state::Desktop& desktop) {
  const bool shown = desktop.state.main.with([](const state::MainState& main) { return main.config.fences_visible; });
  if (shown) return {};
  return "桌面文件框已随之关闭：可在托盘菜单「" + std::string(fences_toggle_entry) + "」或" +
         std::string(fences_setting) + "重新打开。";
}

// The notice of a file that did not read, named `file`, a paragraph a line after what was found: `rest`.
void tell_unread_file(const state::Desktop& desktop, const config::UnreadableConfig& unreadable, std::string_view file,
                      std::string_view shown_path, std::vector<std::string> rest) {
  if (auto fences = how_to_show_fences(desktop); !fences.empty()) rest.push_back(std::move(fences));
  // The page shows a paragraph a line; the log keeps one line, with the reader's own words where it stopped.
  std::string text = what_was_found(unreadable, file, desktop);
  std::string fact = what_was_found(unreadable, shown_path, desktop);
  for (const std::string& paragraph : rest) {
    text += "\n" + paragraph;
    fact += paragraph;
  }
  // The parser's or the system's own words, which the page leaves out.
  if (unreadable.form == config::UnreadableForm::damaged_text ||
      unreadable.form == config::UnreadableForm::unreadable) {
    fact += "（" + unreadable.reason.message + "）";
  }
  state::tell_user(desktop, state::NoticeKind::error, std::move(text), "config", fact, state::NoticeLife::until_closed);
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
      state::tell_user(desktop, state::NoticeKind::error,
                       "无法保存设置到 " + file + "：" + windows_rules::reason_for_person(*failure), "config",
                       "无法保存设置到 " + path + "：" + windows_rules::reason_for_log(*failure));
    } else {
      state::tell_user(desktop, state::NoticeKind::info, "设置已能再次保存", "config", "设置已能再次保存到 " + path);
    }
  };
}

std::function<void()> kept_copy_notice(const state::Desktop& desktop) {
  return [desktop] {
    const std::string stored = core::winpath::join(desktop.state.data_dir, config::config_file_name);
    const auto destination = platform::write_destination(desktop.platform.files, stored);
    const std::string folder = destination ? " " + display(core::winpath::parent(*destination), desktop) : "";
    const std::string kept(config::kept_beside_link_file_name);
    const std::string text =
        "config.json 是一个链接，它指向的文件所在的文件夹" + folder + " 现在不存在。设置改为保存在 " + kept +
        "，位于 " + display(desktop.state.data_dir, desktop) + "；该文件夹回来后，下一次保存会再写到链接指向的位置。";
    state::tell_user(desktop, state::NoticeKind::error, text, "config", text);
  };
}

void tell_unreadable_config(const state::Desktop& desktop, const config::UnreadableConfig& unreadable) {
  tell_unread_file(desktop, unreadable, config::config_file_name, config_display_path(desktop),
                   {what_went_back(unreadable), where_it_was_kept(unreadable, desktop)});
}

void tell_damaged_kept_copy(const state::Desktop& desktop, const config::UnreadableConfig& damaged,
                            bool from_config_file) {
  const std::string kept_path = core::winpath::join(desktop.state.data_dir, config::kept_beside_link_file_name);
  tell_unread_file(
      desktop, damaged, config::kept_beside_link_file_name, display(kept_path, desktop),
      {from_config_file ? "设置取自 config.json。" : what_went_back(damaged), where_it_was_kept(damaged, desktop)});
}

}  // namespace orivane::program
