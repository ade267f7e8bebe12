// Starts of the desktop application that cannot go on, seen from outside: what they say on standard error, in the
// log and in the message box the person must close (recorded by the simulated world), and what they leave alone.
#include <gtest/gtest.h>

#include <boost/interprocess/sync/file_lock.hpp>
#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/host_file_lock.hpp"
#include "running_app.hpp"
#include "support/occurrences.hpp"
#include "support/shell_quoted.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::generous_deadline;
using testing_support::occurrences;
using testing_support::ProgramRun;
using testing_support::read_text_file;
using testing_support::run_program;
using testing_support::RunningApp;
using testing_support::shell_quoted;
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
    EXPECT_EQ(run.standard_error.find("重新安装"), std::string::npos) << "installing again mends none of these";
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

// Regression: every start that failed in a service (a port, a thread, the notification area) advised installing
// Orivane again, which mends none of them, and gave the system's reason in its English.
TEST(StartProcess, AServiceThatCannotStartIsToldWithoutAdviceToInstallAgain) {
  testing::SimWorld sim;
  const TempFolder data;
  sim.edit([](boost::json::object& state) {
    state["failures"].as_object()["notify_icons.show"] = {
        {"code", 5}, {"message", "cannot show the notification icon: Access is denied."}};
  });
  const auto run = start_to_end(sim, {"ORIVANE_DATA_DIR=" + data.path().string()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.standard_error,
            "Orivane 无法启动：没有访问权限。请再启动一次 Orivane；若仍是这样，请重新启动 Windows，再启动 Orivane。\n");
  EXPECT_NE(read_text_file(data / "orivane.log").find("start: cannot show the notification icon: Access is denied."),
            std::string::npos)
      << "the log keeps the system's words";
}

// Regression: the lock file is opened for reading only, so a data folder the person cannot write in passed the lock
// and the start failed later in another's words (on Windows "Microsoft Edge WebView2 Runtime 没有启动", with advice
// to install it again). The folder is proved writable once its lock is held, and told as the data folder.
TEST(StartProcess, ADataFolderThePersonCannotWriteInIsToldAsTheDataFolder) {
  for (const bool lock_file_there : {true, false}) {
    SCOPED_TRACE(lock_file_there ? "its lock file there" : "no lock file yet");
    testing::SimWorld sim;
    const TempFolder scratch;
    const auto data = scratch / "data";
    std::filesystem::create_directories(data);
    if (lock_file_there) std::ofstream(data / "orivane.lock").close();
    // An immutable folder refuses every new entry, even to the superuser the tests may run as.
    const std::string folder = shell_quoted(data.string());
    if (std::system(("chattr +i " + folder + " 2>/dev/null").c_str()) != 0) {
      std::cout << "skipped: this file system or user cannot make a folder immutable\n";
      return;
    }
    struct Undo {
      std::string command;
      ~Undo() { (void)std::system(command.c_str()); }
    } const undo{"chattr -i " + folder};  // before the folder goes

    const auto run = start_to_end(sim, {"ORIVANE_DATA_DIR=" + data.string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.standard_error, "无法写入数据文件夹 " + data.string() +
                                      "：没有访问权限。请确认你有权写入该文件夹、磁盘未满，再启动 Orivane。\n");
    const auto boxes = message_boxes(sim);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text + "\n", run.standard_error);
  }
}

// Regression: a lock file held past the lock's patience was always told as held by "另一个运行中的 Orivane", though a
// sync or backup agent may hold it. An Orivane holds a sign beside the file; without it, the holder is told as
// another program (an Orivane holding the folder is still told as such: ASecondStartOnADataFolderInUse…).
TEST(StartProcess, ALockFileHeldByAnotherProgramIsToldAsHeldByAnotherProgram) {
  testing::SimWorld sim;
  const TempFolder data;
  // A sync agent's open without sharing: what the simulated world's lock files meet as a holder.
  auto agent = platform::sim::lock_host_file(data / "orivane.lock", core::Error{0, "busy"});
  ASSERT_TRUE(agent) << agent.error().message;

  const auto run = start_to_end(sim, {"ORIVANE_DATA_DIR=" + data.path().string()});
  agent->reset();
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.standard_error, "数据文件夹 " + data.path().string() +
                                    " 的锁文件 orivane.lock 正被另一个程序（例如同步或备份软件）打开，一直没有放开。"
                                    "这次启动已结束，没有改动其中的任何文件。请稍等片刻，或关闭占用它的程序，再启动 "
                                    "Orivane。\n");
  EXPECT_EQ(run.standard_error.find("Orivane 使用"), std::string::npos);
}

}  // namespace
}  // namespace orivane
