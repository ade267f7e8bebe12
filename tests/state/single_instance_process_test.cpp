// Two starts of the program outside test mode: the second hands over to the running one and ends, and the
// running one shows its settings window; a start right after a quit waits for the quit's end and runs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "busy_world.hpp"
#include "running_app.hpp"
#include "support/run_program.hpp"
#include "support/sim_world.hpp"

namespace orivane {
namespace {

using testing_support::eventually;
using testing_support::ProgramRun;
using testing_support::read_text_file;
using testing_support::RunningApp;
using testing_support::TempFolder;

// Starts the program again on the same world outside test mode; a start still running after a minute is
// ended and seen as exit code 124.
ProgramRun start_again(const testing::SimWorld& sim, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"60", "/usr/bin/env", "ORIVANE_SIM_ROOT=" + sim.root().string(),
                                   "ORIVANE_DATA_DIR=", ORIVANE_EXE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return testing_support::run_program("timeout", command);
}

std::optional<boost::json::object> settings_window(RunningApp& app) {
  const auto status = app.control_status();
  for (const auto& window : status.at("windows").as_array()) {
    if (window.at("label") == "settings") return window.as_object();
  }
  return std::nullopt;
}

// The first start, outside test mode; a test that fails before ending it ends it here.
class SingleInstance : public ::testing::Test {
 protected:
  ~SingleInstance() override {
    if (first.output().find("orivane: exit ") == std::string::npos) first.kill_now();
  }

  testing::SimWorld sim;
  const TempFolder scratch;
  RunningApp first{sim.root(), {}, scratch};
};

// Regression: the running program closed its hand-over socket while starting, so a second start waited,
// said "the running instance does not answer" and exited with 1, and no settings window opened. The second start
// writes beside the running program's log, grown past the size at which a start begins it afresh, and keeps it.
TEST_F(SingleInstance, ASecondStartHandsOverAndTheRunningProgramShowsItsSettings) {
  const auto log = sim.host("C:\\Users\\user\\AppData\\Local\\com.orivane.app\\orivane.log");
  const std::string grown(600 * 1024, 'x');
  { std::ofstream(log, std::ios::binary | std::ios::app) << grown << "\n"; }
  const ProgramRun second = start_again(sim, {});
  EXPECT_EQ(second.exit_code, 0) << second.standard_error;
  EXPECT_EQ(second.standard_output + second.standard_error, "");
  first.wait_for_line("orivane: page settings ");
  EXPECT_NE(read_text_file(log).find(grown), std::string::npos) << "the running program's log was started afresh";

  // A start at logon, or with a helper switch that lacks its arguments, is a start of the application too: it
  // only brings the running program's settings window back.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--autostart"}, {"--shell-menu-host"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    first.invoke("settings", "window:minimize");
    ASSERT_TRUE(eventually([&] { return settings_window(first).value().at("minimised").as_bool(); }));
    const ProgramRun again = start_again(sim, arguments);
    EXPECT_EQ(again.exit_code, 0) << again.standard_error;
    EXPECT_TRUE(eventually([&] {
      const auto window = settings_window(first);
      return !window.value().at("minimised").as_bool() && window.value().at("focused").as_bool();
    })) << boost::json::serialize(settings_window(first).value());
  }

  first.terminate();
  first.wait_for_line("orivane: exit 0");
}

// Regression: beside a first program that was stopped (by a debugger, a crash report), a second start ended at once
// with 0 saying nothing, or waited for ever, one more process left behind at each try. It waits a bounded time for
// the first's answer, then says so where the person looks and ends with 1; the first, going on, does not act on the
// start that gave up. (The first is stopped as its pages are served, still starting or already running: going on, it
// either tells the start that gave up that it is starting, or answers it and finds that it gave up.)
TEST_F(SingleInstance, ASecondStartBesideAStoppedFirstSaysThatItDoesNotAnswerAndEnds) {
  first.stop();
  const ProgramRun second = start_again(sim, {});
  first.resume();
  EXPECT_EQ(second.exit_code, 1) << "124: the start waited for ever";
  EXPECT_TRUE(second.standard_error.starts_with("Orivane 正在运行，但没有应答，这次启动无法交给它。"))
      << second.standard_error;
  const auto boxes = sim.state().at("message_boxes").as_array();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].at("text").as_string(), second.standard_error.substr(0, second.standard_error.size() - 1));

  const auto log = sim.host("C:\\Users\\user\\AppData\\Local\\com.orivane.app\\orivane.log");
  EXPECT_TRUE(eventually([&] {
    const std::string text = read_text_file(log);
    return text.find("instance: a second start gave up waiting before this program answered") != std::string::npos ||
           text.find("instance: a later start came while this program starts") != std::string::npos;
  })) << read_text_file(log);
  EXPECT_FALSE(settings_window(first)) << "the settings window came long after its start had given up";

  const ProgramRun again = start_again(sim, {});
  EXPECT_EQ(again.exit_code, 0) << again.standard_error;
  first.wait_for_line("orivane: page settings ");
  first.terminate();
  first.wait_for_line("orivane: exit 0");
}

// Regression: the ending program's listener answered "ok" until the quit's last line, so a start made right after
// a quit ended with 0 at once, silent, and nothing ran; and a start at the moment of the signal, while the pages
// kept the program busy, waited for the data folder's lock only 2 s, shorter than the busy quit, and was refused
// with "正由另一个运行中的 Orivane 使用" (exit 1). Now the ending program answers "ending" from the start of its quit,
// and the later start waits for its end and runs. The starts are made 0, 50 and 300 ms after the signal; the
// pause only spaces them out, so a slower or faster machine moves them within the quit, which must not matter.
TEST(QuitAndStartAtOnce, AStartRightAfterTheQuitOfABusyProgramWaitsForItsEndAndRuns) {
  constexpr int burst = 40;
  testing::SimWorld sim;
  testing_support::make_busy_world(sim);
  for (const auto after :
       {std::chrono::milliseconds(0), std::chrono::milliseconds(50), std::chrono::milliseconds(300)}) {
    SCOPED_TRACE("a start " + std::to_string(after.count()) + " ms after the signal");
    const TempFolder first_scratch;
    const TempFolder second_scratch;
    RunningApp first(sim.root(), {}, first_scratch);
    testing_support::keep_pages_busy(first, burst);
    const auto signalled = std::chrono::steady_clock::now();
    first.terminate();
    std::this_thread::sleep_until(signalled + after);
    const auto started = std::chrono::steady_clock::now() - signalled;
    RunningApp second(sim.root(), {}, second_scratch, RunningApp::Wait::for_start);
    const bool served = eventually([&] {
      return second.ended() ||
             read_text_file(second_scratch / "out").find("orivane: page overlay-0 ") != std::string::npos;
    });
    const int first_status = first.wait_for_exit();
    if (!served || second.ended()) second.kill_now();
    ASSERT_TRUE(served && !second.ended())
        << "the second start, " << std::chrono::duration_cast<std::chrono::milliseconds>(started).count()
        << " ms after the signal, ended:\n"
        << second.standard_error() << read_text_file(second_scratch / "out");
    EXPECT_EQ(first_status, 0) << first.standard_error();
    const auto world = sim.state();
    const auto* boxes = world.if_contains("message_boxes");
    EXPECT_TRUE(!boxes || boxes->as_array().empty()) << boost::json::serialize(*boxes);
    second.terminate();
    EXPECT_EQ(second.wait_for_exit(), 0) << second.standard_error();
  }
}

// Regression: a double-click right after "退出 Orivane" made two starts, both told that the program ends; the one that
// lost the claim to the other only claimed again, and 15 s later said "Orivane 正在退出，但 15 秒后仍没有结束" (exit 1)
// while Orivane ran. A claim that fails in the wait is followed by a hand-over to whoever holds the instance now: one
// start runs, the other hands over to it and ends with 0, and no message box comes.
TEST(QuitAndStartAtOnce, TwoStartsRightAfterTheQuitMakeOneProgramAndNoMessage) {
  constexpr int burst = 40;
  testing::SimWorld sim;
  testing_support::make_busy_world(sim);
  const TempFolder first_scratch;
  const TempFolder scratches[2];
  RunningApp first(sim.root(), {}, first_scratch);
  testing_support::keep_pages_busy(first, burst);
  first.terminate();
  std::optional<RunningApp> starts[2];
  for (int at = 0; at < 2; ++at)
    starts[at].emplace(sim.root(), std::filesystem::path(), scratches[at], RunningApp::Wait::for_start);
  EXPECT_EQ(first.wait_for_exit(), 0) << first.standard_error();
  // One serves its pages; the other ends, handed over.
  const auto serving = [&](int at) {
    return read_text_file(scratches[at] / "out").find("orivane: page overlay-0 ") != std::string::npos;
  };
  ASSERT_TRUE(eventually([&] { return (serving(0) || serving(1)) && (starts[0]->ended() || starts[1]->ended()); }))
      << starts[0]->standard_error() << starts[1]->standard_error();
  const int runs = serving(0) ? 0 : 1;
  RunningApp& ran = *starts[runs];
  RunningApp& handed = *starts[1 - runs];
  EXPECT_FALSE(ran.ended()) << ran.standard_error();
  EXPECT_EQ(handed.wait_for_exit(), 0) << handed.standard_error();
  EXPECT_EQ(handed.standard_error(), "");
  const auto world = sim.state();
  const auto* boxes = world.if_contains("message_boxes");
  EXPECT_TRUE(!boxes || boxes->as_array().empty()) << boost::json::serialize(*boxes);
  ran.terminate();
  EXPECT_EQ(ran.wait_for_exit(), 0) << ran.standard_error();
}

}  // namespace
}  // namespace orivane
