// Starts of the desktop application that cannot go on, seen from outside: what they say on standard error, in the
// log and in the message box the person must close (recorded by the simulated world), and what they leave alone.
#include <gtest/gtest.h>

#include <boost/interprocess/sync/file_lock.hpp>
#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "running_app.hpp"
#include "support/occurrences.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::generous_deadline;
using testing_support::occurrences;
using testing_support::ProgramRun;
using testing_support::read_text_file;
using testing_support::run_program;
using testing_support::RunningApp;
using testing_support::TempFolder;

constexpr const char* failure_title = "Orivane 无法启动";

// Runs a start of the program in the world to its end, with these variables set (ORIVANE_DATA_DIR only when they set
// it). The generous deadline only bounds a start that runs on, which is the fault these tests guard against.
ProgramRun start_to_end(const testing::SimWorld& sim, const std::vector<std::string>& variables) {
  std::vector<std::string> arguments{"-u", "ORIVANE_DATA_DIR", "-u", "TELLUMO_DATA_DIR",
                                     "ORIVANE_SIM_ROOT=" + sim.root().string()};
  arguments.insert(arguments.end(), variables.begin(), variables.end());
  arguments.insert(arguments.end(), {"timeout", std::to_string(generous_deadline.count()), ORIVANE_EXE});
  return run_program("env", arguments);
}

// The program in test mode on `data`, once it shows its first page.
std::unique_ptr<RunningApp> running_on(const testing::SimWorld& sim, const TempFolder& data,
                                       const TempFolder& scratch) {
  auto app = std::make_unique<RunningApp>(sim.root(), data.path(), scratch);
  app->wait_for_line("orivane: page overlay-0 ");
  return app;
}

struct MessageBox {
  std::string title;
  std::string text;
  std::string kind;
};

std::vector<MessageBox> message_boxes(testing::SimWorld& sim) {
  std::vector<MessageBox> boxes;
  const auto state = sim.state();
  if (const auto* list = state.if_contains("message_boxes")) {
    for (const auto& box : list->as_array()) {
      const auto& entry = box.as_object();
      boxes.push_back({std::string(entry.at("title").as_string()), std::string(entry.at("text").as_string()),
                       std::string(entry.at("kind").as_string())});
    }
  }
  return boxes;
}

// Regression: a second start on a data folder already in use ran beside the first, both writing config.json and one
// log, with nothing printed in the second terminal.
TEST(StartProcess, ASecondStartOnADataFolderInUseSaysSoAndEndsHavingWrittenNothing) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const TempFolder data;
  const auto first = running_on(sim, data, scratch);

  const auto second = start_to_end(sim, {"ORIVANE_DATA_DIR=" + data.path().string()});
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.standard_output, "") << "no address of its own";
  const std::string in_use = "数据文件夹 " + data.path().string() +
                             " 正由另一个运行中的 Orivane 使用。这次启动已结束，没有改动其中的任何文件。"
                             "请使用正在运行的那个，或先从它的通知区域图标退出，再启动 Orivane。";
  EXPECT_EQ(second.standard_error, in_use + "\n");
  EXPECT_EQ(occurrences(read_text_file(data / "orivane.log"), "] start v"), 1U) << "the second opened no log";

  first->terminate();
  EXPECT_EQ(first->wait_for_exit(), 0);
  EXPECT_EQ(occurrences(read_text_file(data / "orivane.log"), "] start v"), 1U);
  const auto boxes = message_boxes(sim);
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].title, failure_title);
  EXPECT_EQ(boxes[0].kind, "error");
  EXPECT_EQ(boxes[0].text, in_use);
}

// The lock goes with its process: a killed program leaves the folder to the next start, and the lock file it leaves
// is no leftover that start removes, so the folder stays held while that start runs.
TEST(StartProcess, AKilledProgramLeavesItsDataFolderToTheNextStartWhichHoldsItInTurn) {
  testing::SimWorld sim;
  const TempFolder data;
  {
    const TempFolder scratch;
    const auto killed = running_on(sim, data, scratch);
    killed->kill_now();
    EXPECT_EQ(killed->wait_for_exit(), 128 + 9);
  }
  EXPECT_TRUE(std::filesystem::exists(data / "orivane.lock"));

  const TempFolder scratch;
  const auto next = running_on(sim, data, scratch);
  EXPECT_TRUE(std::filesystem::exists(data / "orivane.lock"));
  const auto third = start_to_end(sim, {"ORIVANE_DATA_DIR=" + data.path().string()});
  EXPECT_EQ(third.exit_code, 1);
  EXPECT_NE(third.standard_error.find(" 正由另一个运行中的 Orivane 使用。"), std::string::npos) << third.standard_error;

  next->terminate();
  EXPECT_EQ(next->wait_for_exit(), 0);
}

// Regression: on Windows a start that failed for any reason but its pages went only to standard error, which a
// program started from Explorer or at logon does not have; and standard error spoke English, of "building". Every
// start failure takes one path: the person's message, saying what they can do, on standard error and in a message
// box, and a log line once the log is open.
TEST(StartProcess, EveryStartFailureIsToldOnStandardErrorInTheLogWhenOpenAndInAMessageBox) {
  struct Case {
    const char* name;
    std::string message;   // its start
    std::string log_line;  // empty: the start ended before its log was open
  };
  testing::SimWorld sim;
  const TempFolder scratch;
  // A file where the data folder would be made.
  std::ofstream(scratch / "occupied") << "a file";
  const std::string unmakeable = (scratch / "occupied" / "data").string();
  const auto pages_data = scratch / "pages";
  // Outside test mode the data folder is the user's in the world; a first program that holds the single-instance lock
  // but never listens cannot be handed over to.
  const auto instance_lock = sim.host("C:\\Users\\user\\AppData\\Local\\com.orivane.app\\instance.lock");
  std::filesystem::create_directories(instance_lock.parent_path());
  std::ofstream(instance_lock).close();
  boost::interprocess::file_lock silent_first(instance_lock.c_str());
  ASSERT_TRUE(silent_first.try_lock());

  const std::vector<std::pair<Case, std::vector<std::string>>> cases = {
      {{"data folder cannot be made", "无法创建数据文件夹 " + unmakeable + "：",
        "" /* the log would be in that folder */},
       {"ORIVANE_DATA_DIR=" + unmakeable}},
      {{"running program does not answer", "Orivane 正在运行，但没有应答，这次启动无法交给它。", ""}, {}},
      {{"pages cannot be shown", "Orivane 无法显示它的窗口：ORIVANE_PAGE_HOST 只能是",
        "pages: ORIVANE_PAGE_HOST 只能是"},
       {"ORIVANE_DATA_DIR=" + pages_data.string(), "ORIVANE_PAGE_HOST=edge"}},
  };
  std::size_t boxes_before = 0;
  for (const auto& [c, variables] : cases) {
    SCOPED_TRACE(c.name);
    const auto run = start_to_end(sim, variables);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_output, "");
    EXPECT_TRUE(run.standard_error.starts_with(c.message)) << run.standard_error;
    EXPECT_EQ(occurrences(run.standard_error, "\n"), 1U) << run.standard_error;
    EXPECT_TRUE(run.standard_error.ends_with("再启动 Orivane。\n")) << "what the person can do: " << run.standard_error;
    const auto boxes = message_boxes(sim);
    ASSERT_EQ(boxes.size(), boxes_before + 1);
    boxes_before = boxes.size();
    EXPECT_EQ(boxes.back().title, failure_title);
    EXPECT_EQ(boxes.back().kind, "error");
    EXPECT_EQ(boxes.back().text + "\n", run.standard_error);
    if (!c.log_line.empty()) {
      EXPECT_NE(read_text_file(pages_data / "orivane.log").find(c.log_line), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace orivane
