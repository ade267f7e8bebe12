// The data folder at a start, seen from outside: the earlier identifier's folder moved or copied in, and the
// folder's lock file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "core/winpath.hpp"
#include "running_app.hpp"
#include "support/occurrences.hpp"
#include "support/scoped_variable.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::eventually;
using testing_support::occurrences;
using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::ScopedVariable;
using testing_support::shell_quoted;
using testing_support::TempFolder;

constexpr auto npos = std::string::npos;

void put(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// The data folder and the earlier one, on the host and as the program names them.
struct Folders {
  std::filesystem::path data;
  std::filesystem::path earlier;
  std::string data_name;
  std::string earlier_name;
};

// A test start's folders, side by side in `scratch`: the program names a host path on drive Z:.
Folders test_mode_folders(const TempFolder& scratch) {
  const auto name = [](const std::filesystem::path& host) {
    std::string text = "Z:";
    for (const char c : host.string()) text += c == '/' ? '\\' : c;
    return text;
  };
  return {scratch / "data", scratch / "com.tellumo.app", name(scratch / "data"), name(scratch / "com.tellumo.app")};
}

// A normal start's folders: the user's, in the world's local application data.
Folders normal_folders(const testing::SimWorld& sim) {
  const std::string local = "C:\\Users\\user\\AppData\\Local\\";
  return {sim.host(local + "com.orivane.app"), sim.host(local + "com.tellumo.app"), local + "com.orivane.app",
          local + "com.tellumo.app"};
}

// A path as it stands inside a JSON string: every backslash doubled.
std::string json_escaped(const std::string& path) {
  std::string text;
  for (const char c : path) text += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return text;
}

// An earlier folder as an upgrading person has it: a configuration naming a picture in that folder and, with `pins`,
// as many pins of the dock whose stored icons lie there; the web view's data, the picture, the icon.
void put_earlier_folder(const Folders& folders, int pins = 0) {
  std::string pin_list;
  for (int pin = 0; pin < pins; ++pin) {
    pin_list += std::string(pin == 0 ? "" : ",") + R"({"id": "p)" + std::to_string(pin) +
                R"(", "name": "tool", "target": "C:\\tool.exe", "icon": ")" +
                json_escaped(folders.earlier_name + "\\icons\\tool.png") + R"("})";
  }
  put(folders.earlier / "config.json",
      R"({"version": 3, "fences": [{"id": "f1", "title": "work", "style": {"image": ")" +
          json_escaped(folders.earlier_name + "\\backgrounds\\a.png") + R"("}}], "pins": [)" + pin_list + "]}");
  put(folders.earlier / "EBWebView" / "Local State", "web");
  put(folders.earlier / "backgrounds" / "a.png", "png");
  put(folders.earlier / "icons" / "tool.png", "icon");
}

// Where every stored path of the earlier folder must lead after a migration, and the record of its end.
void expect_every_path_moved(const Folders& folders, int pins = 0) {
  EXPECT_EQ(read_text_file(folders.data / "backgrounds" / "a.png"), "png");
  const std::string config = read_text_file(folders.data / "config.json");
  const auto shown = [&config] { return config.size() < 2000 ? config : config.substr(0, 2000) + "…"; };
  EXPECT_NE(config.find(json_escaped(folders.data_name + "\\backgrounds\\a.png")), npos) << shown();
  EXPECT_EQ(occurrences(config, json_escaped(folders.data_name + "\\icons\\tool.png")), std::size_t(pins)) << shown();
  EXPECT_EQ(config.find("com.tellumo.app"), npos) << shown();
  EXPECT_TRUE(std::filesystem::exists(folders.data / "migrated-from-com.tellumo.app"));
}

// What a migration leaves in any case: every path in the new place, the record of the end, one log line.
// Starts the program on the data folder and expects it to run as far as its first page, then ends it in order.
void expect_start_runs(const testing::SimWorld& sim, const std::filesystem::path& data, const TempFolder& scratch) {
  RunningApp app(sim.root(), data, scratch, RunningApp::Wait::for_start);
  const auto output = scratch / "out";  // the program's standard output
  ASSERT_TRUE(
      eventually([&] { return app.ended() || read_text_file(output).find("orivane: page overlay-0 ") != npos; }));
  ASSERT_FALSE(app.ended()) << app.standard_error();
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), 0);
}

void expect_migrated(const Folders& folders, const std::string& word) {
  expect_every_path_moved(folders);
  const std::string log = read_text_file(folders.data / "orivane.log");
  const std::string line = "rename: 已从改名前的 Tellumo 数据目录";
  EXPECT_EQ(occurrences(log, line + word + "配置"), 1U) << log;
  EXPECT_EQ(occurrences(log, line), 1U) << log;
}

// Many pins make the paths' rewrite long enough for another start to come first.
constexpr int many_pins = 20000;

// Regression: the lock file (and, outside test mode, the single-instance guard) made the data folder before the
// migration looked, so an upgrade never moved the earlier folder: the person kept a stale com.tellumo.app beside a
// copy, the web view's data stayed behind, and "搬来" was never logged. A data folder that exists already is still
// copied into, without the web view's data.
TEST(DataFolderProcess, TheEarlierFolderIsMovedWholeIntoAMissingDataFolderAndCopiedIntoAnExistingOne) {
  const ScopedVariable migrate("ORIVANE_TEST_MIGRATE", "1");
  struct Case {
    const char* name;
    bool test_mode;
    bool data_folder_there;
    std::string word;
    bool moved;
  };
  for (const Case& c : {Case{"no data folder yet", true, false, "搬来", true},
                        Case{"no data folder yet, a normal start", false, false, "搬来", true},
                        Case{"a data folder holding only its log", true, true, "复制了", false}}) {
    SCOPED_TRACE(c.name);
    testing::SimWorld sim;
    const TempFolder scratch;
    const Folders folders = c.test_mode ? test_mode_folders(scratch) : normal_folders(sim);
    put_earlier_folder(folders);
    if (c.data_folder_there) put(folders.data / "orivane.log", "");

    RunningApp app(sim.root(), c.test_mode ? folders.data : std::filesystem::path(), scratch);
    app.wait_for_line("orivane: page overlay-0 ");
    app.terminate();
    EXPECT_EQ(app.wait_for_exit(), 0);
    expect_migrated(folders, c.word);
    EXPECT_EQ(std::filesystem::exists(folders.data / "EBWebView" / "Local State"), c.moved);
    EXPECT_EQ(std::filesystem::exists(folders.earlier), !c.moved);
  }
}

// Two first starts at once: the rename is atomic and never replaces, so one moves the earlier folder and the other
// finds the data folder, meets its lock and ends; nothing is copied beside the move.
// Regression: the mover rewrote config.json's paths before it held the folder, so the other start could take the
// folder and load the earlier paths first, then save them back over the rewrite, the record written: the pictures and
// the pins' icons pointed into a folder gone for good. Whichever start holds the folder rewrites them now. The second
// start comes at once, at the rename (the data folder appears) or once the move is logged.
TEST(DataFolderProcess, OfTwoFirstStartsAtOnceOneMovesTheEarlierFolderTheOtherMeetsTheLockAndEveryPathMoves) {
  const ScopedVariable migrate("ORIVANE_TEST_MIGRATE", "1");
  enum class Second { at_once, at_the_rename, once_the_move_is_logged };
  for (const Second when : {Second::at_once, Second::at_the_rename, Second::once_the_move_is_logged}) {
    SCOPED_TRACE("second start " + std::to_string(static_cast<int>(when)));
    testing::SimWorld sim;
    const TempFolder scratch;
    const TempFolder first_output;
    const TempFolder second_output;
    const Folders folders = test_mode_folders(scratch);
    put_earlier_folder(folders, many_pins);

    RunningApp first(sim.root(), folders.data, first_output, RunningApp::Wait::for_start);
    if (when == Second::at_the_rename) ASSERT_TRUE(eventually([&] { return std::filesystem::exists(folders.data); }));
    if (when == Second::once_the_move_is_logged) {
      ASSERT_TRUE(eventually([&] { return read_text_file(folders.data / "orivane.log").find("搬来") != npos; }));
    }
    RunningApp second(sim.root(), folders.data, second_output, RunningApp::Wait::for_start);
    ASSERT_TRUE(eventually([&] { return first.ended() || second.ended(); }));
    RunningApp& ended = first.ended() ? first : second;
    RunningApp& running = first.ended() ? second : first;
    EXPECT_EQ(ended.wait_for_exit(), 1);
    EXPECT_NE(ended.standard_error().find(folders.data.string()), npos) << ended.standard_error();
    EXPECT_EQ(ended.output().find("orivane: page "), npos) << ended.output();
    running.wait_for_line("orivane: page overlay-0 ");
    running.terminate();  // its save at the end writes what it loaded
    EXPECT_EQ(running.wait_for_exit(), 0);

    expect_every_path_moved(folders, many_pins);
    EXPECT_TRUE(std::filesystem::exists(folders.data / "EBWebView" / "Local State"));
    EXPECT_FALSE(std::filesystem::exists(folders.earlier));
  }
}

// Regression: a start ended right after its rename (a kill, a power cut, a logoff) left the earlier paths in
// config.json for good, with no record: no later start rewrote them. The next start holding the folder does, also
// after a start killed anywhere once the data folder appeared.
TEST(DataFolderProcess, AMoveCutShortAfterItsRenameIsFinishedByTheNextStart) {
  const ScopedVariable migrate("ORIVANE_TEST_MIGRATE", "1");
  enum class Cut { right_after_the_rename, killed_when_the_folder_appears };
  for (const Cut cut : {Cut::right_after_the_rename, Cut::killed_when_the_folder_appears}) {
    SCOPED_TRACE(cut == Cut::right_after_the_rename ? "right after the rename" : "killed when the folder appears");
    testing::SimWorld sim;
    const TempFolder scratch;
    const TempFolder cut_output;
    const Folders folders = test_mode_folders(scratch);
    put_earlier_folder(folders, many_pins);
    if (cut == Cut::right_after_the_rename) {
      // All a move does before anything holds the folder: its sign, then the rename.
      put(folders.earlier / "moved-from-com.tellumo.app", folders.earlier_name);
      std::filesystem::rename(folders.earlier, folders.data);
    } else {
      RunningApp cut_short(sim.root(), folders.data, cut_output, RunningApp::Wait::for_start);
      ASSERT_TRUE(eventually([&] { return std::filesystem::exists(folders.data); }));
      cut_short.kill_now();
      (void)cut_short.wait_for_exit();
    }

    RunningApp app(sim.root(), folders.data, scratch);
    app.wait_for_line("orivane: page overlay-0 ");
    app.terminate();
    EXPECT_EQ(app.wait_for_exit(), 0) << app.standard_error()
                                      << testing_support::read_text_file(folders.data / "orivane.log");
    expect_every_path_moved(folders, many_pins);
    EXPECT_TRUE(std::filesystem::exists(folders.data / "EBWebView" / "Local State"));
  }
}

// Regression: the lock file was opened for writing, so an orivane.lock that refuses writing (made immutable, or
// read-only for a person who is no administrator) stopped every start with "cannot write in the data folder".
// Regression: a probe the start wrote but could not delete (a scanner or a sync tool had just opened the new file)
// counted as a data folder that cannot be written, and the start failed. The write proves it.
TEST(DataFolderProcess, AProbeThatCannotBeDeletedDoesNotStopTheStart) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const Folders folders = test_mode_folders(scratch);
  const std::string probe = core::winpath::path_id(folders.data_name + "\\orivane.probe");
  sim.edit([&](boost::json::object& state) { state["held_open"] = boost::json::array{boost::json::value(probe)}; });
  expect_start_runs(sim, folders.data, scratch);
}

TEST(DataFolderProcess, ALockFileThatRefusesWritingDoesNotStopTheStart) {
  struct Case {
    const char* name;
    std::string refuse;  // a command that makes the file refuse writing; the file is its last argument
    std::string undo;
  };
  for (const Case& c : {Case{"immutable", "chattr +i", "chattr -i"}, Case{"read-only", "chmod 0444", "chmod 0644"}}) {
    SCOPED_TRACE(c.name);
    testing::SimWorld sim;
    const TempFolder scratch;
    const auto data = scratch / "data";
    const std::string lock = shell_quoted((data / "orivane.lock").string());
    put(data / "orivane.lock", "");
    if (std::system((c.refuse + " " + lock + " 2>/dev/null").c_str()) != 0) {
      std::cout << "skipped: this file system or user cannot make a file " << c.name << "\n";
      continue;
    }
    struct Undo {
      std::string command;
      ~Undo() { std::system(command.c_str()); }
    } const undo{c.undo + " " + lock};  // before the folder goes

    expect_start_runs(sim, data, scratch);
  }
}

}  // namespace
}  // namespace orivane
