// What a person meets when config.json cannot be saved or read, or when a start finds what an earlier run cut
// short: told on the open pages, in the log and on standard error, with nothing lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "config/json_form.hpp"
#include "page_connection.hpp"
#include "running_app.hpp"
#include "support/occurrences.hpp"
#include "support/scoped_variable.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::eventually;
using testing_support::occurrences;
using testing_support::PageConnection;
using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::ScopedVariable;
using testing_support::TempFolder;

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The status card's setting a saved configuration holds, none when the file does not read.
std::optional<bool> saved_status_card_setting(const std::filesystem::path& file) {
  const auto saved = config::parse_config(read_text_file(file));
  if (!saved) return std::nullopt;
  return saved->settings.show_desktop_status;
}

// The name of the kept copy a notice names: "config.json.bad-" and its digits.
std::string kept_copy_name(const std::string& text) {
  const auto at = text.find("config.json.bad-");
  if (at == std::string::npos) return {};
  const auto end = text.find_first_not_of("0123456789", at + 16);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The program on a data folder prepared before it starts, with the page of its first overlay connected.
class OverlayRun {
 public:
  explicit OverlayRun(const std::function<void(const std::filesystem::path& data)>& prepare)
      : data(prepared(scratch / "data", prepare)), app(sim.root(), data, scratch), overlay(connected(app)) {}

 private:
  static std::filesystem::path prepared(std::filesystem::path data,
                                        const std::function<void(const std::filesystem::path& data)>& prepare) {
    prepare(data);
    return data;
  }
  static PageConnection connected(RunningApp& app) {
    app.wait_for_line("orivane: page overlay-0 ");
    return PageConnection(app.port(), app.token(), "overlay-0");
  }

  testing::SimWorld sim;
  const TempFolder scratch;

 public:
  const std::filesystem::path data;
  RunningApp app;
  PageConnection overlay;
};

// The save's temporary twin cannot be written while a folder takes its name.
void block_saves(const std::filesystem::path& data) { std::filesystem::create_directories(data / "config.json.tmp"); }

void write_damaged_configuration(const std::filesystem::path& data) {
  write_file(data / "config.json", R"({"version": 3, "fences": [{"title": "work")");
}

// The one lasting notice a page is shown when it connects.
boost::json::object only_lasting_notice(PageConnection& page) {
  const auto shown = page.take_event("lasting-notices").as_array();
  if (shown.size() != 1) throw std::runtime_error("lasting notices: " + boost::json::serialize(shown));
  return shown.front().as_object();
}

// Regression: with config.json unwritable a change was lost while nothing said so, the autosave retried
// silently every 1.5 s, and the run ended with "exit 0". Now the first failure of a streak is told on the pages,
// in the log and on standard error, so is saving working again, and a final save that fails ends the run with 1
// and a line naming what was not saved.
TEST(ConfigFileProcess, AFailingSaveIsToldOnceAndSoIsItsEnd) {
  OverlayRun run(block_saves);
  const auto& data = run.data;
  auto& app = run.app;
  auto& overlay = run.overlay;

  ASSERT_TRUE(overlay.call("set_desktop_status", {{"on", true}})["ok"].as_bool());
  const auto failed = overlay.take_event("notice").as_object();
  EXPECT_EQ(failed.at("kind"), "error");
  const std::string text(failed.at("text").as_string());
  EXPECT_TRUE(text.starts_with("无法保存设置到 config.json：")) << text;
  EXPECT_TRUE(eventually([&] { return occurrences(app.standard_error(), "orivane: 无法保存设置到 ") == 1; }))
      << app.standard_error();
  EXPECT_EQ(occurrences(read_text_file(data / "orivane.log"), "config: 无法保存设置到 "), 1u);

  std::filesystem::remove_all(data / "config.json.tmp");
  ASSERT_TRUE(overlay.call("set_desktop_status", {{"on", false}})["ok"].as_bool());
  const auto works = overlay.take_event("notice").as_object();
  EXPECT_EQ(works.at("kind"), "info");
  EXPECT_EQ(works.at("text"), "设置已能再次保存");
  EXPECT_TRUE(eventually([&] { return saved_status_card_setting(data / "config.json") == false; }));
  EXPECT_EQ(occurrences(app.standard_error(), "orivane: 无法保存设置到 "), 1u) << "one streak, told once";

  // The final save fails as well: the run says what was not saved and ends with 1.
  std::filesystem::create_directories(data / "config.json.tmp");
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 1);
  EXPECT_NE(app.output().find("orivane: exit 1\n"), std::string::npos) << app.output();
  const std::string unsaved = "orivane: 退出时无法保存设置到 ";
  EXPECT_EQ(occurrences(app.standard_error(), unsaved), 1u) << app.standard_error();
  EXPECT_NE(app.standard_error().find("config.json：", app.standard_error().find(unsaved)), std::string::npos);
}

// Regression: on Linux the messages named the data folder as the program sees it (Z:\…\data\config.json) while
// the run had been given …/data, and the page's text gave the system's English reason alone ("无法保存设置到
// config.json：Operation not permitted"); later the page's words came with the system's English after them, and the
// quit's failure was English as a whole ("orivane: the settings were not saved: …"). The folder is now named as it
// was given, and a known reason is said in the program's own words alone; the log keeps the system's text.
TEST(ConfigFileProcess, ASaveFailureNamesTheFolderAsGivenAndSaysTheReasonInThePagesLanguage) {
  OverlayRun run(block_saves);
  const auto& data = run.data;
  auto& app = run.app;
  auto& overlay = run.overlay;

  ASSERT_TRUE(overlay.call("set_desktop_status", {{"on", true}})["ok"].as_bool());
  const std::string text(overlay.take_event("notice").as_object().at("text").as_string());
  EXPECT_EQ(text, "无法保存设置到 config.json：没有访问权限");
  const std::string config_path = (data / "config.json").string();
  EXPECT_TRUE(eventually([&] {
    return app.standard_error().find("orivane: 无法保存设置到 " + config_path + "：") != std::string::npos;
  })) << app.standard_error();
  const std::string log = read_text_file(data / "orivane.log");
  EXPECT_NE(log.find("config: 无法保存设置到 " + config_path + "：没有访问权限（"), std::string::npos) << log;

  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 1);
  EXPECT_NE(app.standard_error().find("orivane: 退出时无法保存设置到 " + config_path +
                                      "：没有访问权限；上次保存之后的改动没有保存。\n"),
            std::string::npos)
      << app.standard_error();
  EXPECT_EQ(app.standard_error().find("Z:\\"), std::string::npos) << app.standard_error();
}

// Regression: a damaged config.json gave the defaults, the person's fences gone, with no log line and no word of
// where its bytes were kept. The notice raised at start waits for the first page that connects.
TEST(ConfigFileProcess, ADamagedConfigurationIsKeptAsideAndToldToTheFirstPage) {
  OverlayRun run(write_damaged_configuration);
  const auto& data = run.data;
  auto& app = run.app;

  const auto notice = only_lasting_notice(run.overlay);
  EXPECT_EQ(notice.at("kind"), "error");
  const std::string text(notice.at("text").as_string());
  // Why, what went back, where the bytes are and how they take config.json's place again, a paragraph a line.
  EXPECT_TRUE(
      text.starts_with("config.json 已损坏：第 1 行第 42 列，文件就结束了，内容不完整。\n"
                       "桌面文件框、底栏常用软件、空间和全部设置都已恢复为默认。\n"
                       "原文件保存为 config.json.bad-"))
      << text;
  EXPECT_NE(text.find("。改正它的第 1 行，然后在 Orivane 未运行时用它替换 config.json，即可找回原来的设置。\n"),
            std::string::npos)
      << text;
  const std::string copy = kept_copy_name(text);
  EXPECT_EQ(read_text_file(data / copy), R"({"version": 3, "fences": [{"title": "work")");
  // The log keeps it on one line, with the reader's own words.
  const std::string log = read_text_file(data / "orivane.log");
  const auto logged = log.find("config: " + (data / "config.json").string() + " 已损坏：第 1 行第 42 列");
  ASSERT_NE(logged, std::string::npos) << log;
  const std::string line = log.substr(logged, log.find('\n', logged) - logged);
  EXPECT_NE(line.find("已恢复为默认。原文件保存为 " + copy), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with("（EOF while parsing a value at line 1 column 42）")) << line;
  EXPECT_NE(app.standard_error().find(copy), std::string::npos) << app.standard_error();

  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
  EXPECT_TRUE(config::parse_config(read_text_file(data / "config.json")));
  EXPECT_EQ(read_text_file(data / copy), R"({"version": 3, "fences": [{"title": "work")") << "never replaced";
}

// Regression: the notice of a damaged configuration was a toast gone in seconds, which only the first page showed,
// and it did not say that the fences were now off nor where to turn them on. It now stays, on every page and on
// those opened later, until the person closes it on any one of them.
TEST(ConfigFileProcess, TheNoticeOfLostSettingsStaysOnEveryPageUntilClosedOnOne) {
  OverlayRun run(write_damaged_configuration);
  const auto& data = run.data;
  auto& app = run.app;
  auto& overlay = run.overlay;
  const auto notice = only_lasting_notice(overlay);
  const std::string text(notice.at("text").as_string());
  for (const std::string& part :
       {"，位于 " + data.string() + "。", std::string("桌面文件框已随之关闭"),
        std::string("托盘菜单「显示 / 隐藏桌面文件框」"), std::string("设置的「行为」页「在桌面显示文件框」")}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }

  // A page opened later shows it as well.
  app.post_control("/shell/tray/menu?id=settings");
  app.wait_for_line("orivane: page settings ");
  PageConnection settings(app.port(), app.token(), "settings");
  EXPECT_EQ(only_lasting_notice(settings), notice);

  // Closed on one page, it goes from every page, and a page that connects again (a reload) does not get it back.
  ASSERT_TRUE(settings.call("close_notice", {{"id", notice.at("id")}})["ok"].as_bool());
  EXPECT_TRUE(overlay.take_event("lasting-notices").as_array().empty());
  PageConnection reloaded(app.port(), app.token(), "overlay-0");
  EXPECT_TRUE(reloaded.take_event("lasting-notices").as_array().empty());
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
}

// Regression: a config.json that is a folder gave the defaults at start without a word; only the first save said
// that it failed, and so did every later one. The start sets the folder aside, untouched, and says so.
TEST(ConfigFileProcess, AConfigurationThatIsAFolderIsSetAsideAndToldAtStart) {
  OverlayRun run(
      [](const std::filesystem::path& data) { write_file(data / "config.json" / "notes.txt", "the person's own"); });
  const auto& data = run.data;
  auto& app = run.app;
  const std::string text(only_lasting_notice(run.overlay).at("text").as_string());
  EXPECT_TRUE(text.starts_with(
      "config.json 是一个文件夹，不是设置文件。\n桌面文件框、底栏常用软件、空间和全部设置都已恢复为默认。\n"
      "该文件夹已改名为 config.json.bad-"))
      << text;
  EXPECT_EQ(read_text_file(data / kept_copy_name(text) / "notes.txt"), "the person's own");
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
  EXPECT_TRUE(config::parse_config(read_text_file(data / "config.json")));
}

// Regression: a config.json linked to a file that is gone (a synced folder not there yet) was set aside at start, so
// the link stayed broken when its target came back. The link stays, the person is told, and the saves make its target.
TEST(ConfigFileProcess, ALinkWhoseTargetIsGoneStaysALinkIsToldAndGetsItsTargetMade) {
  std::filesystem::path target;
  OverlayRun run([&target](const std::filesystem::path& data) {
    target = data.parent_path() / "synced" / "orivane.json";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::create_directories(data);
    std::filesystem::create_symlink(target, data / "config.json");
  });
  const std::string text(only_lasting_notice(run.overlay).at("text").as_string());
  EXPECT_TRUE(text.starts_with("config.json 是一个链接，它指向的 " + target.string() +
                               " 不存在。\n桌面文件框、底栏常用软件、空间和全部设置都已恢复为默认。\n"
                               "链接保持不变，设置会保存到它指向的位置。"))
      << text;
  run.app.terminate();
  EXPECT_EQ(run.app.wait_for_exit(), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(run.data / "config.json"));
  EXPECT_EQ(std::filesystem::read_symlink(run.data / "config.json"), target);
  EXPECT_TRUE(config::parse_config(read_text_file(target)));
  for (const auto& entry : std::filesystem::directory_iterator(run.data)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("config.json.bad-")) << entry.path();
  }
}

// Regression: a config.json linked into a folder that is gone (a sync drive not mounted) was told that the settings
// would be saved through the link; every save then failed, and the session's work was lost at the quit, which ended
// with 1. The session's configuration is kept beside the link, which stays as the person made it; the next start takes
// it, and once the folder is back the next save goes through the link again. And when the folder went again, the
// person heard nothing until the next start, and a start after it came back took the link's older file.
TEST(ConfigFileProcess, ALinkIntoAFolderThatIsGoneKeepsTheSettingsBesideItUntilTheFolderIsBack) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  const auto synced = scratch / "synced";
  const auto target = synced / "orivane.json";
  const auto kept = data / "config.kept.json";
  std::filesystem::create_directories(data);
  std::filesystem::create_symlink(target, data / "config.json");
  const std::string opening =
      "config.json 是一个链接，它指向的 " + target.string() + " 所在的文件夹 " + synced.string() + " 不存在。\n";
  {
    const TempFolder output;
    RunningApp app(sim.root(), data, output);
    app.wait_for_line("orivane: page overlay-0 ");
    PageConnection overlay(app.port(), app.token(), "overlay-0");
    const std::string text(only_lasting_notice(overlay).at("text").as_string());
    EXPECT_TRUE(text.starts_with(opening +
                                 "桌面文件框、底栏常用软件、空间和全部设置都已恢复为默认。\n"
                                 "链接保持不变。在该文件夹回来之前，设置保存在 config.kept.json，位于 " +
                                 data.string() + "；它回来后，下一次保存会再写到链接指向的位置"))
        << text;
    EXPECT_NE(read_text_file(data / "orivane.log").find("设置保存在 config.kept.json，位于 " + data.string()),
              std::string::npos);
    ASSERT_TRUE(overlay.call("set_desktop_status", {{"on", true}})["ok"].as_bool());
    app.terminate();
    EXPECT_EQ(app.wait_for_exit(), 0) << app.standard_error();
    EXPECT_EQ(saved_status_card_setting(kept), true) << "the session's change, kept beside the link";
  }
  EXPECT_EQ(std::filesystem::read_symlink(data / "config.json"), target);
  EXPECT_FALSE(std::filesystem::exists(synced)) << "nothing made where the folder was";

  const TempFolder output;
  RunningApp app(sim.root(), data, output);
  app.wait_for_line("orivane: page overlay-0 ");
  PageConnection overlay(app.port(), app.token(), "overlay-0");
  const std::string text(only_lasting_notice(overlay).at("text").as_string());
  EXPECT_TRUE(text.starts_with(opening + "设置取自上次保存在 config.kept.json 中的那一份。\n")) << text;
  auto state = overlay.call("get_state", {});
  EXPECT_EQ(state["value"].at("config").at("settings").at("showDesktopStatus"), true) << "nothing lost";

  // The folder is back: the next save goes through the link, and the kept copy, carried over, goes.
  std::filesystem::create_directories(synced);
  ASSERT_TRUE(overlay.call("set_desktop_status", {{"on", false}})["ok"].as_bool());
  EXPECT_TRUE(eventually([&] { return saved_status_card_setting(target) == false && !std::filesystem::exists(kept); }));

  // It goes again: the save that goes beside the link is told while it happens, not only at the next start.
  std::filesystem::rename(synced, scratch / "unmounted");
  ASSERT_TRUE(overlay.call("set_desktop_status", {{"on", true}})["ok"].as_bool());
  const std::string told(overlay.take_event("notice").as_object().at("text").as_string());
  EXPECT_EQ(told, "config.json 是一个链接，它指向的文件所在的文件夹 " + synced.string() +
                      " 现在不存在。设置改为保存在 " + "config.kept.json，位于 " + data.string() +
                      "；该文件夹回来后，下一次保存会再写到链接指向的位置。");
  EXPECT_EQ(saved_status_card_setting(kept), true);
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0) << app.standard_error();
  std::filesystem::rename(scratch / "unmounted", synced);
  EXPECT_EQ(std::filesystem::read_symlink(data / "config.json"), target);
  EXPECT_EQ(saved_status_card_setting(target), false);
  EXPECT_EQ(saved_status_card_setting(kept), true);

  // Back before the next start, which takes the newer copy, not the link's older file.
  const TempFolder last_output;
  RunningApp last(sim.root(), data, last_output);
  last.wait_for_line("orivane: page overlay-0 ");
  PageConnection last_overlay(last.port(), last.token(), "overlay-0");
  state = last_overlay.call("get_state", {});
  EXPECT_EQ(state["value"].at("config").at("settings").at("showDesktopStatus"), true) << "the session's last change";
  last.terminate();
  EXPECT_EQ(last.wait_for_exit(), 0) << last.standard_error();
  EXPECT_EQ(saved_status_card_setting(target), true);
  EXPECT_FALSE(std::filesystem::exists(kept));
}

// Regression: a kill between a write to a temporary twin and its rename left the twin in the data folder for
// ever. A start removes the program's own twins, and nothing else.
TEST(ConfigFileProcess, AStartRemovesOnlyItsOwnLeftOverTemporaryFiles) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  for (const char* own :
       {"desktop-recovery.tmp", "config.json.tmp", "taskbar-recovery.tmp", "config.v1.bak.json.tmp"}) {
    write_file(data / own, "cut short");
  }
  write_file(data / "notes.tmp", "not ours");
  write_file(data / "icons" / "config.json.tmp", "not in the data folder itself");
  RunningApp app(sim.root(), data, scratch);
  app.wait_for_line("orivane: page overlay-0 ");
  for (const char* own :
       {"desktop-recovery.tmp", "config.json.tmp", "taskbar-recovery.tmp", "config.v1.bak.json.tmp"}) {
    EXPECT_FALSE(std::filesystem::exists(data / own)) << own;
  }
  EXPECT_EQ(read_text_file(data / "notes.tmp"), "not ours");
  EXPECT_TRUE(std::filesystem::exists(data / "icons" / "config.json.tmp"));
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
}

// Regression: a kill while the earlier folder was copied left a torn config.json; every later start showed the
// defaults, and its first save wrote them over the file, while the earlier folder held the whole configuration.
TEST(ConfigFileProcess, AStartAfterACopyCutShortTakesTheEarlierConfiguration) {
  const ScopedVariable migrate("ORIVANE_TEST_MIGRATE", "1");
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  const std::string whole = R"({"version": 3, "fences": [{"id": "f1", "title": "work"}]})";
  write_file(scratch / "com.tellumo.app" / "config.json", whole);
  write_file(data / "config.json", whole.substr(0, 30));
  RunningApp app(sim.root(), data, scratch);
  app.wait_for_line("orivane: page overlay-0 ");
  const auto reply = app.invoke("overlay-0", "get_state");
  ASSERT_TRUE(reply.at("ok").as_bool()) << boost::json::serialize(reply);
  const auto& fences = reply.at("value").at("config").at("fences").as_array();
  EXPECT_TRUE(std::any_of(fences.begin(), fences.end(), [](const auto& fence) { return fence.at("id") == "f1"; }))
      << boost::json::serialize(fences);
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
  const auto saved = config::parse_config(read_text_file(data / "config.json"));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(std::any_of(saved->fences.begin(), saved->fences.end(),
                          [](const config::Fence& fence) { return fence.title == "work"; }));
}

// Regression: the earlier folder stays for good after a copy, and a config.json damaged long after (here saved by an
// editor with a byte-order mark) made the next start load the earlier folder's old configuration, told only by the
// migration's log line. The migration is known as finished: the damaged file is kept aside and told.
TEST(ConfigFileProcess, AConfigurationDamagedLongAfterTheMigrationIsToldNotTakenAgainFromTheEarlierFolder) {
  const ScopedVariable migrate("ORIVANE_TEST_MIGRATE", "1");
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  write_file(scratch / "com.tellumo.app" / "config.json",
             R"({"version": 3, "fences": [{"id": "old", "title": "old"}]})");
  write_file(data / "orivane.log", "");
  {
    RunningApp first(sim.root(), data, scratch);
    first.wait_for_line("orivane: page overlay-0 ");
    first.terminate();
    ASSERT_EQ(first.wait_for_exit(), 0);
  }
  const std::string edited = "\xEF\xBB\xBF" + read_text_file(data / "config.json");
  write_file(data / "config.json", edited);

  const TempFolder second_run;  // the first run's output files would be read as this run's
  RunningApp app(sim.root(), data, second_run);
  app.wait_for_line("orivane: page overlay-0 ");
  const auto reply = app.invoke("overlay-0", "get_state");
  ASSERT_TRUE(reply.at("ok").as_bool()) << boost::json::serialize(reply);
  const auto& fences = reply.at("value").at("config").at("fences").as_array();
  ASSERT_TRUE(std::none_of(fences.begin(), fences.end(), [](const auto& fence) { return fence.at("id") == "old"; }))
      << "taken again from the earlier folder: " << boost::json::serialize(fences);
  PageConnection overlay(app.port(), app.token(), "overlay-0");
  const std::string text(only_lasting_notice(overlay).at("text").as_string());
  // Editors on Windows may save the mark unseen: it is named, and so is what takes the settings back.
  EXPECT_TRUE(text.starts_with("config.json 已损坏：文件开头有字节顺序标记（BOM）。\n")) << text;
  EXPECT_NE(text.find("将它另存为不带 BOM 的 UTF-8，然后在 Orivane 未运行时用它替换 config.json"), std::string::npos)
      << text;
  EXPECT_EQ(read_text_file(data / kept_copy_name(text)), edited);
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
}

}  // namespace
}  // namespace orivane
