#include <gtest/gtest.h>

#include <boost/system/system_error.hpp>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "config/json_form.hpp"
#include "program/shutdown.hpp"
#include "running_app.hpp"
#include "state/desktop_icons.hpp"
#include "support/occurrences.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::occurrences;
using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

// A test start on a fresh world: the settings page opens from the tray, its get_state becomes ready after the
// first scan, and a termination signal shuts down once, leaving a readable config.json and the desktop as it was.
TEST(AppProcess, StartsReadiesAndShutsDownOnceOnTerminate) {
  testing::SimWorld sim;
  sim.put("C:\\Users\\user\\Desktop\\notes.txt", "hello");
  sim.put("C:\\Users\\user\\Desktop\\Photos\\a.png", "");
  const TempFolder scratch;
  const auto data = scratch / "data";

  RunningApp app(sim.root(), data, scratch);
  boost::json::object reply = app.open_settings_when_ready();
  ASSERT_TRUE(reply["ok"].as_bool()) << boost::json::serialize(reply);
  const auto& state = reply["value"].as_object();
  ASSERT_TRUE(state.at("ready").as_bool());
  const auto& items = state.at("items").as_array();
  EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& item) { return item.at("name") == "notes.txt"; }))
      << boost::json::serialize(items);
  EXPECT_EQ(state.at("categories").as_array().size(), 14u);

  app.terminate();
  app.wait_for_line("orivane: exit 0");

  const std::string log = read_text_file(data / "orivane.log");
  EXPECT_EQ(occurrences(log, program::shutdown_log_line), 1u) << log;
  const auto saved = config::parse_config(read_text_file(data / "config.json"));
  ASSERT_TRUE(saved) << saved.error().message;
  EXPECT_EQ(saved->system_desktop, "C:\\Users\\user\\Desktop");
  EXPECT_EQ(state::desktop_icons_state(sim.platform().windows), state::DesktopIcons::visible);
}

// quit_app from a page ends the program with code 0 after the one shutdown.
TEST(AppProcess, QuitAppEndsTheProgram) {
  testing::SimWorld sim;
  const TempFolder scratch;
  RunningApp app(sim.root(), scratch / "data", scratch);
  app.post_control("/shell/tray/menu?id=settings");
  app.wait_for_line("orivane: page settings ");
  try {
    (void)app.invoke("settings", "quit_app");
  } catch (const boost::system::system_error&) {
    // The program may end before its answer reaches the page.
  }
  app.wait_for_line("orivane: exit 0");
  EXPECT_EQ(occurrences(read_text_file(scratch / "data" / "orivane.log"), program::shutdown_log_line), 1u);
}

// Regression: a termination signal in the first moments of a start ended the process by the signal (12 of 200
// tries), its handler being installed only after start-up. Each start here is signalled as soon as it announces
// its control page, before start-up has made its windows, and must still quit in order.
TEST(AppProcess, ATerminationSignalWhileStartingQuitsInOrder) {
  for (int start = 0; start < 10; ++start) {
    testing::SimWorld sim;
    const TempFolder scratch;
    RunningApp app(sim.root(), scratch / "data", scratch);
    app.terminate();
    ASSERT_EQ(app.wait_for_exit(), 0) << "start " << start << ":\n" << app.output() << app.standard_error();
    EXPECT_NE(app.output().find("orivane: exit 0\n"), std::string::npos) << app.output();
    EXPECT_EQ(occurrences(read_text_file(scratch / "data" / "orivane.log"), program::shutdown_log_line), 1u);
  }
}

// A shutdown whose save failed still logged "config saved", so the log hid the lost changes.
TEST(AppProcess, AFailedShutdownSaveIsLoggedAsAFailure) {
  testing::SimWorld sim;
  const TempFolder scratch;
  const auto data = scratch / "data";
  // The save's temporary twin cannot be written while a folder takes its name.
  std::filesystem::create_directories(data / "config.json.tmp");
  RunningApp app(sim.root(), data, scratch);
  app.post_control("/shell/tray/menu?id=settings");  // answered once the main loop runs
  app.wait_for_line("orivane: page settings ");
  app.terminate();
  EXPECT_EQ(app.wait_for_exit(), program::final_save_failed_status);
  EXPECT_NE(app.output().find("orivane: exit 1\n"), std::string::npos) << app.output();
  const std::string log = read_text_file(data / "orivane.log");
  EXPECT_EQ(occurrences(log, program::shutdown_log_line), 0u) << log;
  EXPECT_EQ(occurrences(log, "shutdown: icons/taskbars restored, config save failed: "), 1u) << log;
}

// Regression: a start whose watch for the system's request to end could not be had ended at once with status 1,
// beside its running workers and without the shutdown. It says why, as every failed start does, and ends in
// order: the configuration saved once, status 1.
TEST(AppProcess, AStartThatCannotWatchForTheRequestToEndSaysSoAndEndsInOrder) {
  testing::SimWorld sim;
  sim.edit([](boost::json::object& state) {
    state["failures"].as_object()["processes.watch_end_request"] =
        boost::json::object{{"code", 5}, {"message", "Access is denied."}};
  });
  const TempFolder scratch;
  const auto data = scratch / "data";
  RunningApp app(sim.root(), data, scratch);
  EXPECT_EQ(app.wait_for_exit(), 1);
  EXPECT_NE(app.output().find("orivane: exit 1\n"), std::string::npos) << app.output();
  EXPECT_NE(app.standard_error().find("Orivane 无法启动：没有访问权限。"), std::string::npos)
      << app.standard_error();
  const std::string log = read_text_file(data / "orivane.log");
  EXPECT_EQ(occurrences(log, "start: Access is denied.\n"), 1u) << log;
  EXPECT_EQ(occurrences(log, program::shutdown_log_line), 1u) << log;
  EXPECT_TRUE(config::parse_config(read_text_file(data / "config.json")));
  const auto boxes = sim.state().at("message_boxes").as_array();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(std::string(boxes[0].at("text").as_string()).find("没有访问权限"), std::string::npos);
}

// Regression: on SIGTERM the icon thread worked through every icon that earlier refreshes had queued while
// the main thread waited for it (100 quick organize_now calls, then SIGTERM: 47 s). Every worker now stops at
// its next item once shutdown begins and queued work is dropped. The wait for the exit line is only the
// guard that turns a hang into a failure; the time is printed for the record, not judged.
TEST(AppProcess, TerminateAfterABurstOfRefreshesEndsWithoutFinishingQueuedWork) {
  testing::SimWorld sim;
  const std::vector<std::string> kinds{".txt", ".png", ".mp3", ".pdf", ".zip", ".exe", ".docx", ".lnk"};
  for (int i = 0; i < 400; ++i) {
    sim.put("C:\\Users\\user\\Desktop\\file " + std::to_string(i) + kinds[i % kinds.size()], "x");
  }
  const TempFolder scratch;
  const auto data = scratch / "data";
  RunningApp app(sim.root(), data, scratch);
  ASSERT_TRUE(app.open_settings_when_ready()["value"].at("ready").as_bool());

  for (const auto& reply : app.invoke_burst("settings", "organize_now", {{"full", false}}, 100)) {
    ASSERT_TRUE(reply.at("ok").as_bool()) << boost::json::serialize(reply);
  }
  const auto signalled = std::chrono::steady_clock::now();
  app.terminate();
  app.wait_for_line("orivane: exit 0");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
  std::cout << "SIGTERM to exit after 100 refreshes of 400 items: " << took.count() << " ms\n";

  EXPECT_EQ(occurrences(read_text_file(data / "orivane.log"), program::shutdown_log_line), 1u);
  EXPECT_TRUE(config::parse_config(read_text_file(data / "config.json")));
}

}  // namespace
}  // namespace orivane
