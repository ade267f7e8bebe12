// What a person meets when config.json cannot be saved or read, or when a start finds what an earlier run cut
// short: told on the open pages, in the log and on standard error, with nothing lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/json_form.hpp"
#include "page_connection.hpp"
#include "running_app.hpp"
#include "support/occurrences.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::eventually;
using testing_support::occurrences;
using testing_support::PageConnection;
using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::optional<bool> saved_status_card_setting(const std::filesystem::path& data) {
  const auto saved = config::parse_config(read_text_file(data / "config.json"));
  if (!saved) return std::nullopt;
  return saved->settings.show_desktop_status;
}

// Regression: with config.json unwritable a change was lost while nothing said so, the autosave retried
// silently every 1.5 s, and the run ended with "exit 0". Now the first failure of a streak is told on the pages,
// in the log and on standard error, so is saving working again, and a final save that fails ends the run with 1
// and a line naming what was not saved.
TEST(ConfigFileProcess, AFailingSaveIsToldOnceAndSoIsItsEnd) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  // The save's temporary twin cannot be written while a folder takes its name.
  std::filesystem::create_directories(data / "config.json.tmp");
  RunningApp app(sim.root(), data, scratch);
  app.wait_for_line("orivane: page overlay-0 ");
  PageConnection overlay(app.port(), app.token(), "overlay-0");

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
  EXPECT_TRUE(eventually([&] { return saved_status_card_setting(data) == false; }));
  EXPECT_EQ(occurrences(app.standard_error(), "orivane: 无法保存设置到 "), 1u) << "one streak, told once";

  // The final save fails as well: the run says what was not saved and ends with 1.
  std::filesystem::create_directories(data / "config.json.tmp");
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 1);
  EXPECT_NE(app.output().find("orivane: exit 1\n"), std::string::npos) << app.output();
  const std::string unsaved = "orivane: the settings were not saved: ";
  EXPECT_EQ(occurrences(app.standard_error(), unsaved), 1u) << app.standard_error();
  EXPECT_NE(app.standard_error().find("config.json: ", app.standard_error().find(unsaved)), std::string::npos);
}

// Regression: a damaged config.json gave the defaults, the person's fences gone, with no log line and no word of
// where its bytes were kept. The notice raised at start waits for the first page that connects.
TEST(ConfigFileProcess, ADamagedConfigurationIsKeptAsideAndToldToTheFirstPage) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  write_file(data / "config.json", R"({"version": 3, "fences": [{"title": "work")");
  RunningApp app(sim.root(), data, scratch);
  app.wait_for_line("orivane: page overlay-0 ");
  PageConnection overlay(app.port(), app.token(), "overlay-0");

  const auto notice = overlay.take_event("notice").as_object();
  EXPECT_EQ(notice.at("kind"), "error");
  const std::string text(notice.at("text").as_string());
  EXPECT_TRUE(text.starts_with("config.json 已损坏，已恢复默认布局；原文件保存为 config.json.bad-")) << text;
  const std::string copy = text.substr(text.find("config.json.bad-"));
  EXPECT_EQ(read_text_file(data / copy), R"({"version": 3, "fences": [{"title": "work")");
  EXPECT_NE(read_text_file(data / "orivane.log").find("config: "), std::string::npos);
  EXPECT_NE(read_text_file(data / "orivane.log").find(copy), std::string::npos);
  EXPECT_NE(app.standard_error().find(copy), std::string::npos) << app.standard_error();

  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
  EXPECT_TRUE(config::parse_config(read_text_file(data / "config.json")));
  EXPECT_EQ(read_text_file(data / copy), R"({"version": 3, "fences": [{"title": "work")") << "never replaced";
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

// Sets a variable of the program for one test and removes it again.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : m_name(name) { ::setenv(name, value, 1); }
  ~ScopedVariable() { ::unsetenv(m_name); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* m_name;
};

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

}  // namespace
}  // namespace orivane
